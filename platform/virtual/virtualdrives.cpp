#include "platform/virtual/virtualdrives.h"

#include "common/driveletter.h"
#include "platform/penlock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

Q_LOGGING_CATEGORY(lcVirtualDrives, "vexo.platform.virtual", QtInfoMsg)

namespace Platform {

namespace {

// A "key=value" line of a pen's settings file, which a person writes by hand
// while the program runs. Read afresh each time: QSettings keeps a cache that
// misses a rewrite of the same size within the same second.
QString operatorSetting(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

const QLatin1String MetadataFolder(".vexo");
const QLatin1String EjectedFolder("ejected");

bool isLetterName(const QString &name)
{
    return name.size() == 1 && name.at(0).unicode() >= u'A' && name.at(0).unicode() <= u'Z';
}

QList<QChar> lettersIn(const QString &directory)
{
    QList<QChar> letters;
    const QStringList names = QDir(directory).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        if (isLetterName(name))
            letters.append(name.at(0));
    }
    return letters;
}

void setError(QString *error, const QString &text)
{
    qCDebug(lcVirtualDrives).noquote() << text;
    if (error)
        *error = text;
}

bool isInside(const QString &path, const QString &root)
{
    return path == root || path.startsWith(root + u'/');
}

// An absolute, cleaned path with its existing part resolved, so that a path
// reached through a link still names the pen that holds it.
QString resolvedPath(const QString &path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash <= 0)
            return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        rest.prepend(existing.mid(slash));
        existing.truncate(slash);
    }
    return QFileInfo(existing).canonicalFilePath() + rest;
}

quint64 bytesUsedIn(const QString &root)
{
    quint64 used = 0;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        used += quint64(it.fileInfo().size());
    }
    return used;
}

QString fileSystemName(FileSystem fileSystem)
{
    return fileSystem == FileSystem::Ntfs ? QStringLiteral("NTFS") : QStringLiteral("FAT32");
}

} // namespace

std::unique_ptr<VirtualDrives> VirtualDrives::open(const QString &directory, QString *error)
{
    const QFileInfo info(directory);
    if (!info.exists() || !info.isDir()) {
        setError(error, tr("virtual pens folder \"%1\" does not exist").arg(directory));
        return nullptr;
    }
    if (!info.isReadable() || !info.isWritable() || !info.isExecutable()) {
        setError(error, tr("virtual pens folder \"%1\" cannot be read and written").arg(directory));
        return nullptr;
    }
    const QString canonical = info.canonicalFilePath();
    const QString metadata = canonical + u'/' + MetadataFolder;
    if (!QDir().mkpath(metadata) || !QFileInfo(metadata).isWritable()) {
        setError(error,
                 tr("virtual pens folder \"%1\": cannot make its metadata folder \"%2\"").arg(directory, metadata));
        return nullptr;
    }
    return std::unique_ptr<VirtualDrives>(new VirtualDrives(canonical));
}

VirtualDrives::VirtualDrives(const QString &directory)
    : m_directory(directory)
    , m_metadataDirectory(directory + u'/' + MetadataFolder)
    , m_watcher(new QFileSystemWatcher(this))
    , m_poll(new QTimer(this))
{
    for (QChar letter : lettersIn(m_directory))
        m_known.insert(letter);
    m_watcher->addPath(m_directory);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &VirtualDrives::rescan);
    // The watcher misses changes on some file systems (network, some
    // containers) and stops when DIR itself is replaced; the poll does not.
    m_poll->setInterval(1000);
    connect(m_poll, &QTimer::timeout, this, &VirtualDrives::rescan);
    m_poll->start();
    qCDebug(lcVirtualDrives) << "virtual pens in" << m_directory << "present:" << m_known.values();
}

VirtualDrives::~VirtualDrives() = default;

void VirtualDrives::rescan()
{
    const QList<QChar> now = lettersIn(m_directory);
    const QSet<QChar> nowSet(now.cbegin(), now.cend());
    const QSet<QChar> before = m_known;
    m_known = nowSet;
    if (!m_watcher->directories().contains(m_directory) && QFileInfo(m_directory).isDir())
        m_watcher->addPath(m_directory);

    QList<QChar> gone;
    for (QChar letter : before) {
        if (!nowSet.contains(letter))
            gone.append(letter);
    }
    std::sort(gone.begin(), gone.end());
    for (QChar letter : gone) {
        {
            // The volume's contents went with its folder.
            QMutexLocker locker(&m_metadataLock);
            QFile::remove(volumeFile(letter));
        }
        qCDebug(lcVirtualDrives) << "volume removed:" << letter;
        Q_EMIT volumeRemoved(letter);
    }
    for (QChar letter : now) {
        if (!before.contains(letter)) {
            qCDebug(lcVirtualDrives) << "volume arrived:" << letter;
            Q_EMIT volumeArrived(letter);
        }
    }
}

QString VirtualDrives::description() const
{
    return QStringLiteral("virtual pens in %1").arg(m_directory);
}

QString VirtualDrives::settingsFile(QChar letter) const
{
    return m_metadataDirectory + u'/' + DriveLetter::normalized(letter) + QLatin1String(".ini");
}

QString VirtualDrives::volumeFile(QChar letter) const
{
    return m_metadataDirectory + u'/' + DriveLetter::normalized(letter) + QLatin1String(".volume");
}

QList<QChar> VirtualDrives::presentPens() const
{
    QList<QChar> pens;
    for (QChar letter : lettersIn(m_directory)) {
        if (isHotPluggable(letter))
            pens.append(letter);
    }
    return pens;
}

QList<VolumeEntry> VirtualDrives::volumes() const
{
    QList<VolumeEntry> pens;
    QList<VolumeEntry> others;
    for (QChar letter : lettersIn(m_directory)) {
        VolumeEntry entry;
        entry.device = rootPath(letter);
        quint64 freeBytes = 0;
        volumeSizes(letter, &entry.size, &freeBytes);
        const QSettings volume(volumeFile(letter), QSettings::IniFormat);
        entry.fileSystem = volume.value(QStringLiteral("fileSystem")).toString();
        entry.label = volume.value(QStringLiteral("label")).toString();
        if (isHotPluggable(letter)) {
            entry.letter = letter;
            pens.append(entry);
        } else {
            entry.refusal = QStringLiteral("not hot-pluggable (its settings say so)");
            others.append(entry);
        }
    }
    return pens + others;
}

bool VirtualDrives::plugPen(QChar letter, QString *error)
{
    // Ejected pens must be seen leaving first, or a letter plugged again at
    // once would look as if it had never left.
    rescan();
    const QChar upper = DriveLetter::normalized(letter);
    const QString folder = m_directory + u'/' + upper;
    if (upper.isNull() || QFileInfo::exists(folder) || !QDir().mkdir(folder)) {
        setError(error, tr("cannot plug pen %1 in \"%2\"").arg(letter).arg(m_directory));
        return false;
    }
    rescan();
    return true;
}

void VirtualDrives::refresh()
{
    rescan();
}

bool VirtualDrives::isHotPluggable(QChar letter) const
{
    if (rootPath(letter).isEmpty())
        return false;
    const QString value = operatorSetting(settingsFile(letter), QStringLiteral("hotPluggable"));
    return value.isNull() || !(value == QLatin1String("false") || value == QLatin1String("0"));
}

std::optional<quint64> VirtualDrives::parseCapacity(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*([KMGT]?)(?:i?B)?\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    static const QString units = QStringLiteral("KMGT");
    const QString unit = match.captured(2).toUpper();
    const int shift = unit.isEmpty() ? 0 : 10 * int(units.indexOf(unit) + 1);
    const QString number = match.captured(1);
    if (!number.contains(u'.')) {
        bool ok = false;
        const quint64 value = number.toULongLong(&ok);
        if (!ok || (shift > 0 && value > (~quint64(0) >> shift)))
            return std::nullopt;
        return value << shift;
    }
    const double value = number.toDouble() * double(quint64(1) << shift);
    if (value >= 18446744073709551615.0)
        return std::nullopt;
    return quint64(value);
}

quint64 VirtualDrives::capacity(QChar letter) const
{
    const QString text = operatorSetting(settingsFile(letter), QStringLiteral("capacity"));
    if (text.isNull())
        return DefaultCapacity;
    if (const std::optional<quint64> bytes = parseCapacity(text))
        return *bytes;
    qCWarning(lcVirtualDrives).noquote() << "pen" << letter << ": capacity" << text << "in" << settingsFile(letter)
                                         << "is not a size such as 2G or 512M; using 8G";
    return DefaultCapacity;
}

bool VirtualDrives::volumeSizes(QChar letter, quint64 *totalBytes, quint64 *freeBytes) const
{
    *totalBytes = 0;
    *freeBytes = 0;
    const QString root = rootPath(letter);
    if (root.isEmpty())
        return false;

    struct stat rootStat
    {
    };
    struct stat dirStat
    {
    };
    if (::stat(QFile::encodeName(root).constData(), &rootStat) != 0
        || ::stat(QFile::encodeName(m_directory).constData(), &dirStat) != 0)
        return false;
    if (rootStat.st_dev != dirStat.st_dev) {
        // A file system of its own (mounted there, or reached through a link):
        // its real sizes, as a real pen would report them.
        struct statvfs fs
        {
        };
        if (::statvfs(QFile::encodeName(root).constData(), &fs) != 0)
            return false;
        *totalBytes = quint64(fs.f_blocks) * fs.f_frsize;
        *freeBytes = quint64(fs.f_bfree) * fs.f_frsize;
        return true;
    }
    const quint64 total = capacity(letter);
    const quint64 used = bytesUsedIn(root);
    *totalBytes = total;
    *freeBytes = used < total ? total - used : 0;
    return true;
}

QString VirtualDrives::rootPath(QChar letter) const
{
    const QChar upper = DriveLetter::normalized(letter);
    if (upper.isNull())
        return {};
    const QString root = m_directory + u'/' + upper;
    return QFileInfo(root).isDir() ? root : QString();
}

QChar VirtualDrives::letterOfPath(const QString &path) const
{
    if (path.isEmpty())
        return {};
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (clean.startsWith(m_directory + u'/')) {
        const QString name = clean.mid(m_directory.size() + 1).section(u'/', 0, 0);
        if (isLetterName(name))
            return name.at(0);
    }
    const QString resolved = resolvedPath(path);
    for (QChar letter : lettersIn(m_directory)) {
        const QString root = QFileInfo(m_directory + u'/' + letter).canonicalFilePath();
        if (!root.isEmpty() && isInside(resolved, root))
            return letter;
    }
    return {};
}

bool VirtualDrives::canFormat(FileSystem) const
{
    return true;
}

bool VirtualDrives::writeVolume(QChar letter, const QList<std::pair<QString, QVariant>> &values, QString *error)
{
    QSettings settings(volumeFile(letter), QSettings::IniFormat);
    for (const auto &[key, value] : values)
        settings.setValue(key, value);
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        setError(error, tr("pen %1: cannot write \"%2\"").arg(letter).arg(volumeFile(letter)));
        return false;
    }
    return true;
}

bool VirtualDrives::format(QChar letter, FileSystem fileSystem, const QString &label, QString *error)
{
    const QString root = rootPath(letter);
    if (root.isEmpty()) {
        setError(error, tr("pen %1 is not present").arg(letter));
        return false;
    }
    const QChar upper = DriveLetter::normalized(letter);
    QDir dir(root);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                 : QFile::remove(entry.filePath());
        if (!removed) {
            setError(error, tr("pen %1: cannot remove \"%2\"").arg(upper).arg(entry.filePath()));
            return false;
        }
    }
    QMutexLocker locker(&m_metadataLock);
    QFile::remove(volumeFile(upper));
    qCDebug(lcVirtualDrives) << "formatted" << upper << fileSystemName(fileSystem) << label;
    return writeVolume(
        upper, {{QStringLiteral("fileSystem"), fileSystemName(fileSystem)}, {QStringLiteral("label"), label}}, error);
}

bool VirtualDrives::setLabel(QChar letter, const QString &label, QString *error)
{
    if (rootPath(letter).isEmpty()) {
        setError(error, tr("pen %1 is not present").arg(letter));
        return false;
    }
    QMutexLocker locker(&m_metadataLock);
    return writeVolume(DriveLetter::normalized(letter), {{QStringLiteral("label"), label}}, error);
}

bool VirtualDrives::eject(QChar letter, QString *error)
{
    const QString root = rootPath(letter);
    if (root.isEmpty()) {
        setError(error, tr("pen %1 is not present").arg(letter));
        return false;
    }
    const QChar upper = DriveLetter::normalized(letter);
    const QString ejected = m_directory + u'/' + EjectedFolder;
    if (!QDir().mkpath(ejected)) {
        setError(error, tr("pen %1: cannot make \"%2\"").arg(upper).arg(ejected));
        return false;
    }
    QMutexLocker locker(&m_metadataLock);
    QString target;
    for (int n = 1;; ++n) {
        target = ejected + u'/' + upper + u'-' + QString::number(n);
        if (!QFileInfo::exists(target) && !QFileInfo::exists(target + QLatin1String(".volume")))
            break;
    }
    if (::rename(QFile::encodeName(root).constData(), QFile::encodeName(target).constData()) != 0) {
        setError(error, tr("pen %1: cannot move it to \"%2\": %3")
                            .arg(upper)
                            .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    if (QFileInfo::exists(volumeFile(upper)))
        QFile::rename(volumeFile(upper), target + QLatin1String(".volume"));
    locker.unlock();
    qCDebug(lcVirtualDrives) << "ejected" << upper << "to" << target;
    // Report the removal now rather than at the watcher's pace.
    QMetaObject::invokeMethod(this, &VirtualDrives::rescan, Qt::QueuedConnection);
    return true;
}

bool VirtualDrives::lockFile(QChar letter, const QString &path, QString *error)
{
    const QString root = rootPath(letter);
    const QChar upper = DriveLetter::normalized(letter);
    if (root.isEmpty()) {
        setError(error, tr("pen %1 is not present").arg(letter));
        return false;
    }
    const QFileInfo info(path);
    if (letterOfPath(path) != upper || !info.isFile()) {
        setError(error, tr("pen %1: \"%2\" is not a file on it").arg(upper).arg(path));
        return false;
    }
    const QByteArray native = QFile::encodeName(info.absoluteFilePath());
    struct stat st
    {
    };
    if (::stat(native.constData(), &st) != 0
        || ::chmod(native.constData(), st.st_mode & 07777 & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) != 0) {
        setError(error, tr("pen %1: cannot make \"%2\" read-only").arg(upper).arg(path));
        return false;
    }
    const QString relative = QDir(QFileInfo(root).canonicalFilePath()).relativeFilePath(info.canonicalFilePath());
    QMutexLocker locker(&m_metadataLock);
    QStringList locked =
        QSettings(volumeFile(upper), QSettings::IniFormat).value(QStringLiteral("locked")).toStringList();
    if (!locked.contains(relative))
        locked.append(relative);
    return writeVolume(upper, {{QStringLiteral("locked"), locked}}, error);
}

bool VirtualDrives::derivesAttributes(QChar) const
{
    return true;
}

std::unique_ptr<PenLock> VirtualDrives::lockPens(QString *error)
{
    return PenLock::acquire(m_metadataDirectory + QStringLiteral("/pens.lock"), error);
}

bool VirtualDrives::holdsPens(const QString &path) const
{
    const QString folder = QFileInfo(path).canonicalFilePath();
    const QString pens = QFileInfo(m_directory).canonicalFilePath();
    if (folder.isEmpty() || pens.isEmpty())
        return false;
    // The folder is the pens folder, lies inside it, or holds it.
    return folder == pens || folder.startsWith(pens + u'/') || pens.startsWith(folder + u'/')
           || DriveBackend::holdsPens(path);
}

} // namespace Platform
