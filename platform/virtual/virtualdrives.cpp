/*
 * Plays USB pens with plain folders: a folder named A to Z in one directory is a pen, and its
 * metadata and raw medium lie in a side folder. A rescan compares the folders' identities with
 * those last known and signals arrivals, removals and refusals; the watcher, the poll, plugging, a
 * refresh and an announced eject all lead to it. m_metadataLock is held while volume files are
 * changed and while m_ejected is used, because pool threads do both. The known pens have no lock
 * and belong to the object's own thread.
 */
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

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

Q_LOGGING_CATEGORY(lcVirtualDrives, "vexo.platform.virtual", QtInfoMsg)

namespace Platform {

namespace {

// A "key=value" line of a pen's settings file, which a person writes by hand
// while the program runs. Read afresh each time: QSettings keeps a cache that
// misses a rewrite of the same size within the same second.
QString operatorSetting(const QString &path, const QString &key)
{
    // The first line with the key wins, and a line without a name before "=" is passed over. A
    // missing file or key gives a null string, which the callers take as not set and answer with
    // their default.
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

// Only capitals count, so the metadata folder, the ejected folder and a folder "a" are never taken
// for pens.
bool isLetterName(const QString &name)
{
    return name.size() == 1 && name.at(0).unicode() >= u'A' && name.at(0).unicode() <= u'Z';
}

// What the entry at a path is, looked at without following a link.
enum class Entry { Missing, Folder, Link, Other };

Entry entryAt(const QString &path, struct stat *status = nullptr)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return Entry::Missing;
    if (status)
        *status = st;
    if (S_ISLNK(st.st_mode))
        return Entry::Link;
    return S_ISDIR(st.st_mode) ? Entry::Folder : Entry::Other;
}

// Device and inode number, for example "2049:131". The pair stays with a folder when it is renamed
// within its file system, so it tells a pen from another folder that now stands at its letter.
QString identityOf(const struct stat &status)
{
    return QStringLiteral("%1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
}

// The letters of the folder's entries that are pen folders, with their
// identities, in order; and (when asked) the letters held by links.
QList<std::pair<QChar, QString>> penFoldersIn(const QString &directory, QList<QChar> *links = nullptr)
{
    QList<std::pair<QChar, QString>> folders;
    // QDir::System is needed for links whose target is missing; without it such a link at a letter
    // would not be listed, and so not refused.
    const QStringList names =
        QDir(directory).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        if (!isLetterName(name))
            continue;
        struct stat status = {};
        const Entry entry = entryAt(directory + u'/' + name, &status);
        if (entry == Entry::Folder)
            folders.append({name.at(0), identityOf(status)});
        else if (entry == Entry::Link && links)
            links->append(name.at(0));
    }
    return folders;
}

QList<QChar> lettersIn(const QString &directory)
{
    QList<QChar> letters;
    for (const auto &[letter, identity] : penFoldersIn(directory))
        letters.append(letter);
    return letters;
}

// Removes everything below the folder open as `folder` (shown as path),
// never following a link; false with the first path that stayed.
bool emptyBelow(int folder, const QString &path, QString *stayed)
{
    // closedir also closes the descriptor given to fdopendir, so the listing runs on a copy and
    // the caller's descriptor stays usable for the calls below.
    const int listing = ::dup(folder);
    DIR *dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        *stayed = path;
        return false;
    }
    // The copy shares the folder's position, which an earlier listing moved.
    ::rewinddir(dir);
    // All names are collected before the first removal, because readdir need not be consistent
    // while entries vanish from the folder being read.
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);

    bool emptied = true;
    // Only the first path that stayed is reported, but the loop goes on and removes whatever else
    // it can.
    const auto keep = [&](const QString &child) {
        if (emptied)
            *stayed = child;
        emptied = false;
    };
    for (const QByteArray &name : std::as_const(names)) {
        const QString child = path + u'/' + QFile::decodeName(name);
        struct stat status = {};
        if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                keep(child);
            continue;
        }
        if (!S_ISDIR(status.st_mode)) {
            if (::unlinkat(folder, name.constData(), 0) != 0 && errno != ENOENT)
                keep(child);
            continue;
        }
        // Opened relative to the parent and without following a link: if the folder was swapped
        // for a link after the check above, the open fails and the link's target is left alone.
        const int inner = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        QString innerStayed;
        const bool innerEmptied = inner >= 0 && emptyBelow(inner, child, &innerStayed);
        if (inner >= 0)
            ::close(inner);
        if (!innerEmptied)
            keep(innerStayed.isEmpty() ? child : innerStayed);
        else if (::unlinkat(folder, name.constData(), AT_REMOVEDIR) != 0)
            keep(child);
    }
    return emptied;
}

void setError(QString *error, const QString &text)
{
    qCDebug(lcVirtualDrives).noquote() << text;
    if (error)
        *error = text;
}

// The slash keeps "/pens/AB" from counting as inside "/pens/A". Both paths are compared as text
// and must already be cleaned.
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
    // Walks up to the nearest ancestor that exists: for "/pens/A/new/x" with only "/pens/A"
    // present, rest grows to "/x" and then "/new/x", and is put back behind the resolved
    // "/pens/A". If nothing but "/" exists, the cleaned path is returned unresolved.
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash <= 0)
            return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        rest.prepend(existing.mid(slash));
        existing.truncate(slash);
    }
    return QFileInfo(existing).canonicalFilePath() + rest;
}

// Sums file lengths, not blocks on disk, so a sparse file counts in full; folders and links count
// nothing. The whole tree is walked at each call.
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
    // The resolved path is used from here on, because other paths are compared with it as text and
    // a link in it would make them differ.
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
    // Pens already present are recorded without a signal, so a user of the class has to ask for
    // them once with volumes() or presentPens(). Links are not recorded, so the first rescan
    // refuses them by signal.
    for (const auto &[letter, identity] : penFoldersIn(m_directory))
        m_known.insert(letter, identity);
    m_watcher->addPath(m_directory);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &VirtualDrives::rescan);
    // eject may run on a pool thread; the queued connection brings the announcement to this
    // object's thread, where m_known is used.
    connect(this, &VirtualDrives::penEjected, this, &VirtualDrives::announceEjected, Qt::QueuedConnection);
    // The watcher misses changes on some file systems (network, some
    // containers) and stops when DIR itself is replaced; the poll does not.
    m_poll->setInterval(1000);
    connect(m_poll, &QTimer::timeout, this, &VirtualDrives::rescan);
    m_poll->start();
    qCDebug(lcVirtualDrives) << "virtual pens in" << m_directory << "present:" << m_known.keys();
}

VirtualDrives::~VirtualDrives() = default;

// Must run on the object's own thread, since m_known and m_links have no lock. Signals go out in a
// fixed order: refusals, then removals, then arrivals. For example, A known as "2049:10" and now
// found as "2049:12" gives volumeRemoved for A and then volumeArrived for A.
void VirtualDrives::rescan()
{
    QList<QChar> links;
    const QList<std::pair<QChar, QString>> now = penFoldersIn(m_directory, &links);
    // Copied letter by letter: a plain copy would share its data with
    // m_ejected, which pool threads change while this thread reads the copy.
    QSet<QChar> ejected;
    {
        QMutexLocker locker(&m_metadataLock);
        for (QChar letter : std::as_const(m_ejected))
            ejected.insert(letter);
    }
    QHash<QChar, QString> nowKnown;
    for (const auto &[letter, identity] : now) {
        if (!ejected.contains(letter))
            nowKnown.insert(letter, identity);
    }
    // An ejected pen stays known until its removal is announced.
    for (QChar letter : std::as_const(ejected)) {
        // Keeping the old identity makes the comparison below find no change, so the removal is
        // reported once, by announceEjected.
        if (m_known.contains(letter))
            nowKnown.insert(letter, m_known.value(letter));
    }
    // The new state is stored before any signal goes out, so that a slot that calls back into
    // rescan compares with it and does not report the same change again.
    const QHash<QChar, QString> before = m_known;
    const QSet<QChar> linksBefore = m_links;
    m_known = nowKnown;
    m_links = QSet<QChar>(links.cbegin(), links.cend());
    if (!m_watcher->directories().contains(m_directory) && QFileInfo(m_directory).isDir())
        m_watcher->addPath(m_directory);

    // A pen whose folder became a link is told why before it is told gone.
    for (QChar letter : std::as_const(links)) {
        if (!linksBefore.contains(letter)) {
            const QString why = refusal(letter);
            qCDebug(lcVirtualDrives).noquote() << "refused" << letter << ":" << why;
            Q_EMIT volumeRefused(letter, why);
        }
    }
    // A folder put in the place of a pen's folder is another pen: the pen
    // left, and a new one arrived.
    QList<QChar> gone;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (nowKnown.value(it.key()) != it.value())
            gone.append(it.key());
    }
    std::sort(gone.begin(), gone.end());
    for (QChar letter : std::as_const(gone)) {
        {
            // The volume's contents, and its medium, went with its folder.
            QMutexLocker locker(&m_metadataLock);
            // Removed before the signal, so that a new pen at the same letter does not inherit the
            // label, the list of locked files or the medium.
            QFile::remove(volumeFile(letter));
            QFile::remove(imageFile(letter));
        }
        qCDebug(lcVirtualDrives) << "volume removed:" << letter;
        Q_EMIT volumeRemoved(letter);
    }
    for (const auto &[letter, identity] : now) {
        if (!ejected.contains(letter) && before.value(letter) != identity) {
            qCDebug(lcVirtualDrives) << "volume arrived:" << letter;
            Q_EMIT volumeArrived(letter);
        }
    }
}

QString VirtualDrives::description() const
{
    // Shown in the window's language.
    return tr("virtual pens in %1").arg(m_directory);
}

// The settings belong to the letter, not to the pen: nothing here writes or removes this file, so
// a pen plugged later at the same letter gets the same capacity, port and rate.
QString VirtualDrives::settingsFile(QChar letter) const
{
    return m_metadataDirectory + u'/' + DriveLetter::normalized(letter) + QLatin1String(".ini");
}

QString VirtualDrives::volumeFile(QChar letter) const
{
    return m_metadataDirectory + u'/' + DriveLetter::normalized(letter) + QLatin1String(".volume");
}

QString VirtualDrives::imageFile(QChar letter) const
{
    return m_metadataDirectory + u'/' + DriveLetter::normalized(letter) + QLatin1String(".img");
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

// Pens come first, in letter order, then the refused ones. A refused entry gets no letter, only
// its path in device and the reason.
QList<VolumeEntry> VirtualDrives::volumes() const
{
    QList<VolumeEntry> pens;
    QList<VolumeEntry> others;
    // A link at a letter is shown too, refused.
    QList<QChar> letters = lettersIn(m_directory);
    penFoldersIn(m_directory, &letters);
    std::sort(letters.begin(), letters.end());
    for (QChar letter : std::as_const(letters)) {
        VolumeEntry entry;
        entry.device = m_directory + u'/' + letter;
        quint64 freeBytes = 0;
        volumeSizes(letter, &entry.size, &freeBytes);
        const QSettings volume(volumeFile(letter), QSettings::IniFormat);
        entry.fileSystem = volume.value(QStringLiteral("fileSystem")).toString();
        entry.label = volume.value(QStringLiteral("label")).toString();
        entry.refusal = refusal(letter);
        if (entry.refusal.isEmpty()) {
            entry.letter = letter;
            entry.port = port(letter);
            pens.append(entry);
        } else {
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
    // Reports the pen before returning, unless an eject of the same letter still waits to be
    // announced; the arrival then follows that removal.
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
    // A pen is hot-pluggable unless its settings say exactly "false" or "0"; without the key the
    // value is null.
    return value.isNull() || !(value == QLatin1String("false") || value == QLatin1String("0"));
}

// Units are powers of 1024 whether written K, KB or KiB, and a bare number is bytes. "2G" finds G
// at index 2, so the shift is 30 and the result 2147483648; "1.5G" takes the floating-point way
// and gives 1610612736. Text that is no size, or a size beyond 64 bits, gives nullopt.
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
        // Tested before shifting, which would drop high bits silently: for T the shift is 40 and
        // the largest number let through is 16777215.
        if (!ok || (shift > 0 && value > (~quint64(0) >> shift)))
            return std::nullopt;
        return value << shift;
    }
    const double value = number.toDouble() * double(quint64(1) << shift);
    // As a double this constant is 2 to the power 64, the first value that no longer fits;
    // converting it would be undefined.
    if (value >= 18446744073709551615.0)
        return std::nullopt;
    return quint64(value);
}

// "0" is a valid size and is returned as such; only a missing key or unusable text gives the
// default. The warning spells the default out, so it has to change with DefaultCapacity.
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

QString VirtualDrives::port(QChar letter) const
{
    if (rootPath(letter).isEmpty())
        return {};
    return operatorSetting(settingsFile(letter), QStringLiteral("port"));
}

// 0 stands for no limit, so a rate of "0" is warned about like unreadable text.
quint64 VirtualDrives::writeRate(QChar letter) const
{
    const QString text = operatorSetting(settingsFile(letter), QStringLiteral("rate"));
    if (text.isNull())
        return 0;
    if (const std::optional<quint64> bytes = parseCapacity(text); bytes && *bytes > 0)
        return *bytes;
    qCWarning(lcVirtualDrives).noquote() << "pen" << letter << ": rate" << text << "in" << settingsFile(letter)
                                         << "is not a speed such as 20M (bytes per second); writing at full speed";
    return 0;
}

// Both sizes are 0 whenever this returns false, so a caller may use them without looking at the
// result, as volumes() does.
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
    // Files may add up to more than the capacity, since nothing in the folder enforces it; free is
    // then 0 instead of wrapping round to a huge number.
    const quint64 used = bytesUsedIn(root);
    *totalBytes = total;
    *freeBytes = used < total ? total - used : 0;
    return true;
}

// Empty for a link as well as for a missing folder, so callers that test it treat a linked letter
// as absent.
QString VirtualDrives::rootPath(QChar letter) const
{
    const QChar upper = DriveLetter::normalized(letter);
    if (upper.isNull())
        return {};
    const QString root = m_directory + u'/' + upper;
    return entryAt(root) == Entry::Folder ? root : QString();
}

QString VirtualDrives::refusal(QChar letter) const
{
    const QChar upper = DriveLetter::normalized(letter);
    const QString path = m_directory + u'/' + upper;
    switch (upper.isNull() ? Entry::Missing : entryAt(path)) {
    case Entry::Link:
        return tr("its folder %1 is a link; a virtual pen is a folder of its own").arg(path);
    case Entry::Folder:
        return isHotPluggable(upper) ? QString() : tr("not hot-pluggable (its settings say so)");
    case Entry::Missing:
    case Entry::Other:
        break;
    }
    return tr("no folder %1").arg(path);
}

QString VirtualDrives::volumeIdentity(QChar letter) const
{
    const QChar upper = DriveLetter::normalized(letter);
    struct stat status = {};
    if (upper.isNull() || entryAt(m_directory + u'/' + upper, &status) != Entry::Folder)
        return {};
    return identityOf(status);
}

// The order matters: a link is reported even without an identity to compare; an empty identity
// then ends the matter, even for a missing folder; only after that are removal and replacement
// told apart. An empty answer means no change to report.
QString VirtualDrives::identityChange(QChar letter, const QString &identity) const
{
    const QChar upper = DriveLetter::normalized(letter);
    struct stat status = {};
    const Entry entry = upper.isNull() ? Entry::Missing : entryAt(m_directory + u'/' + upper, &status);
    if (entry == Entry::Link)
        return penNowALink();
    if (identity.isEmpty())
        return {};
    if (entry != Entry::Folder)
        return penRemoved();
    return identityOf(status) == identity ? QString() : penReplaced();
}

// Gives a descriptor that the caller must close, or -1 with a reason. changed tells a pen that
// left or was exchanged (true) from another failure such as a missing right (false); neither
// output is touched on success. An empty identity accepts whatever folder is at the letter.
int VirtualDrives::openRoot(QChar letter, const QString &identity, QString *reason, bool *changed) const
{
    const auto refuse = [reason, changed](const QString &why, bool other) {
        if (reason)
            *reason = why;
        if (changed)
            *changed = other;
        return -1;
    };
    const QChar upper = DriveLetter::normalized(letter);
    if (upper.isNull())
        return refuse(tr("no such pen"), false);
    const QString root = m_directory + u'/' + upper;
    const int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return refuse(penRemoved(), true);
        if (entryAt(root) == Entry::Link)
            return refuse(penNowALink(), true);
        return refuse(qt_error_string(errno), false);
    }
    struct stat status = {};
    // Checked on the open descriptor, not the path, so the folder compared is the very one the
    // caller goes on to use.
    if (::fstat(fd, &status) != 0 || (!identity.isEmpty() && identityOf(status) != identity)) {
        ::close(fd);
        return refuse(penReplaced(), true);
    }
    return fd;
}

QChar VirtualDrives::letterOfPath(const QString &path) const
{
    if (path.isEmpty())
        return {};
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // First by the text alone, which also works for a pen whose folder is gone: "/pens/A/x" gives
    // A. Only paths that do not name a letter this way are resolved and compared with the pens'
    // real folders.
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

// The caller holds m_metadataLock. Keys not listed keep their values, so setting a label leaves
// the file system and the locked files recorded.
bool VirtualDrives::writeVolume(QChar letter, const QList<std::pair<QString, QVariant>> &values, QString *error)
{
    QSettings settings(volumeFile(letter), QSettings::IniFormat);
    for (const auto &[key, value] : values)
        settings.setValue(key, value);
    // QSettings writes lazily; without sync the status would not yet show a failed write.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        setError(error, tr("pen %1: cannot write \"%2\"").arg(letter).arg(volumeFile(letter)));
        return false;
    }
    return true;
}

bool VirtualDrives::format(QChar letter, FileSystem fileSystem, const QString &label, QString *error)
{
    const QChar upper = DriveLetter::normalized(letter);
    QString why;
    const int root = openRoot(letter, QString(), &why);
    if (root < 0) {
        setError(error, tr("pen %1: %2").arg(upper.isNull() ? letter : upper).arg(why));
        return false;
    }
    // Emptied below the folder opened, so that a link or a folder put at
    // the letter meanwhile is never reached.
    QString stayed;
    const bool emptied = emptyBelow(root, m_directory + u'/' + upper, &stayed);
    ::close(root);
    if (!emptied) {
        setError(error, tr("pen %1: cannot remove \"%2\"").arg(upper).arg(stayed));
        return false;
    }
    QMutexLocker locker(&m_metadataLock);
    // Drops the whole file and not just the two keys, so that the list of locked files goes with
    // the files it named.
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
    const QChar upper = DriveLetter::normalized(letter);
    QString why;
    const int opened = openRoot(letter, QString(), &why);
    if (opened < 0) {
        setError(error, tr("pen %1: %2").arg(upper.isNull() ? letter : upper).arg(why));
        return false;
    }
    struct stat pen = {};
    ::fstat(opened, &pen);
    ::close(opened);
    const QString root = m_directory + u'/' + upper;
    const QString ejected = m_directory + u'/' + EjectedFolder;
    if (!QDir().mkpath(ejected)) {
        setError(error, tr("pen %1: cannot make \"%2\"").arg(upper).arg(ejected));
        return false;
    }
    // Held from choosing the number to recording the letter, so that two ejects cannot pick the
    // same target.
    QMutexLocker locker(&m_metadataLock);
    QString target;
    // The number must be free for the folder, the volume file and the medium together, so that the
    // three keep one name: the first eject of A gives A-1, the next A-2.
    for (int n = 1;; ++n) {
        target = ejected + u'/' + upper + u'-' + QString::number(n);
        if (!QFileInfo::exists(target) && !QFileInfo::exists(target + QLatin1String(".volume"))
            && !QFileInfo::exists(target + QLatin1String(".img")))
            break;
    }
    const QByteArray from = QFile::encodeName(root);
    const QByteArray to = QFile::encodeName(target);
    // A plain rename would replace an empty folder that appeared at the target; RENAME_NOREPLACE
    // makes it fail instead.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        setError(error, tr("pen %1: cannot move it to \"%2\": %3")
                            .arg(upper)
                            .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    // Only the folder that was opened is ejected: one put at the letter in
    // between goes back where it was.
    struct stat moved = {};
    if (::lstat(to.constData(), &moved) != 0 || moved.st_dev != pen.st_dev || moved.st_ino != pen.st_ino) {
        ::renameat2(AT_FDCWD, to.constData(), AT_FDCWD, from.constData(), RENAME_NOREPLACE);
        setError(error, tr("pen %1: %2").arg(upper).arg(penReplaced()));
        return false;
    }
    if (QFileInfo::exists(volumeFile(upper)))
        QFile::rename(volumeFile(upper), target + QLatin1String(".volume"));
    // The medium goes along, so that what was written to it stays for
    // inspection; a link is no medium of ours and stays where it is.
    if (entryAt(imageFile(upper)) == Entry::Other) {
        const QByteArray image = QFile::encodeName(imageFile(upper));
        const QByteArray imageTarget = QFile::encodeName(target + QLatin1String(".img"));
        if (::renameat2(AT_FDCWD, image.constData(), AT_FDCWD, imageTarget.constData(), RENAME_NOREPLACE) != 0)
            qCWarning(lcVirtualDrives).noquote()
                << "pen" << upper << ": cannot move its medium to" << imageTarget << ":" << std::strerror(errno);
    }
    // Recorded under the same lock as the move: a rescan that lists the letters after the move
    // waits for the lock and then finds the letter here. Otherwise it would count the pen as gone
    // and report the removal ahead of its turn.
    m_ejected.insert(upper);
    locker.unlock();
    qCDebug(lcVirtualDrives) << "ejected" << upper << "to" << target;
    // Reported now rather than at the watcher's pace, and in order with what
    // this thread reported before the eject.
    Q_EMIT penEjected(upper, QPrivateSignal());
    return true;
}

void VirtualDrives::setWholePens(bool whole)
{
    m_whole = whole;
}

quint64 VirtualDrives::deviceSize(QChar letter) const
{
    // The size comes from the settings, whatever length the medium file has; opening for writing
    // brings the file to it.
    return isHotPluggable(letter) ? capacity(letter) : 0;
}

// The caller gets a descriptor of the pen's medium file and must close it; with direct I/O it must
// also keep buffers, offsets and lengths aligned. Opening for writing also sizes the medium,
// empties the pen's folder and drops its volume file, so the pen's files are gone even if nothing
// is written afterwards.
int VirtualDrives::openDevice(QChar letter, DeviceAccess access, bool *direct, QString *error)
{
    if (direct)
        *direct = false;
    const QChar upper = DriveLetter::normalized(letter);
    if (upper.isNull() || !isHotPluggable(upper)) {
        setError(error, tr("pen %1 is not present").arg(letter));
        return -1;
    }
    const bool write = access == DeviceAccess::Write;
    const quint64 size = capacity(upper);
    const QByteArray path = QFile::encodeName(imageFile(upper));
    QMutexLocker locker(&m_metadataLock);
    // Made at the pen's capacity the first time, sparse: only what is
    // written takes room.
    const int made = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // O_EXCL lets the open succeed only when the file is new, so an existing medium is never
    // resized at this step; EEXIST is the normal case later on.
    if (made >= 0) {
        const bool sized = ::ftruncate(made, off_t(size)) == 0;
        const int failure = errno;
        ::close(made);
        // A medium without its size is removed again, or the next call would take it for a
        // finished one.
        if (!sized) {
            ::unlink(path.constData());
            setError(error, tr("pen %1: cannot make its medium \"%2\": %3")
                                .arg(upper)
                                .arg(imageFile(upper), qt_error_string(failure)));
            return -1;
        }
    } else if (errno != EEXIST) {
        setError(
            error,
            tr("pen %1: cannot make its medium \"%2\": %3").arg(upper).arg(imageFile(upper), qt_error_string(errno)));
        return -1;
    }
    // O_NONBLOCK keeps the open from hanging if a FIFO lies at the path; it is cleared once the
    // file is known to be a regular one.
    const int flags = (write ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    // Some file systems (tmpfs) refuse direct I/O; the medium is then read
    // and written through the page cache, and the caller is told.
    int fd = ::open(path.constData(), flags | O_DIRECT);
    const bool isDirect = fd >= 0;
    if (fd < 0 && errno == EINVAL)
        fd = ::open(path.constData(), flags);
    if (fd < 0) {
        const int failure = errno;
        setError(error, failure == ELOOP ? tr("pen %1: its medium \"%2\" is a link").arg(upper).arg(imageFile(upper))
                                         : tr("pen %1: cannot open its medium \"%2\": %3")
                                               .arg(upper)
                                               .arg(imageFile(upper), qt_error_string(failure)));
        return -1;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        setError(error, tr("pen %1: its medium \"%2\" is not a file").arg(upper).arg(imageFile(upper)));
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A medium made while the capacity was another takes the present one.
    if (write && quint64(status.st_size) != size && ::ftruncate(fd, off_t(size)) != 0) {
        const int failure = errno;
        ::close(fd);
        setError(
            error,
            tr("pen %1: cannot size its medium \"%2\": %3").arg(upper).arg(imageFile(upper), qt_error_string(failure)));
        return -1;
    }
    if (write) {
        // A pen written whole holds no files of its own any more: its folder
        // is emptied as a format empties it, so that nothing stale shows.
        QString why;
        const int root = openRoot(upper, QString(), &why);
        QString stayed;
        const bool emptied = root >= 0 && emptyBelow(root, m_directory + u'/' + upper, &stayed);
        if (root >= 0)
            ::close(root);
        if (!emptied) {
            ::close(fd);
            setError(error, root < 0 ? tr("pen %1: %2").arg(upper).arg(why)
                                     : tr("pen %1: cannot remove \"%2\"").arg(upper).arg(stayed));
            return -1;
        }
        QFile::remove(volumeFile(upper));
    }
    if (direct)
        *direct = isDirect;
    qCDebug(lcVirtualDrives) << "opened the medium of" << upper << (write ? "for writing" : "for reading")
                             << (isDirect ? "direct" : "through the cache");
    return fd;
}

void VirtualDrives::announceEjected(QChar letter)
{
    {
        QMutexLocker locker(&m_metadataLock);
        m_ejected.remove(letter);
    }
    // Taken out of m_known before the rescan, which would otherwise count the letter as gone and
    // remove its volume file and medium, perhaps those of a pen plugged since.
    if (m_known.remove(letter) > 0) {
        qCDebug(lcVirtualDrives) << "volume removed:" << letter;
        Q_EMIT volumeRemoved(letter);
    }
    // Whatever is at the letter now is new.
    rescan();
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
    // Opened without following a link: only a file on the pen itself is locked.
    const int fd =
        ::open(QFile::encodeName(info.absoluteFilePath()).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st = {};
    const bool isFile = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // The path must lie on this very pen and the open file must be a regular one; a folder, a link
    // or a file of another pen is refused with the same message.
    if (letterOfPath(path) != upper || !isFile) {
        if (fd >= 0)
            ::close(fd);
        setError(error, tr("pen %1: \"%2\" is not a file on it").arg(upper).arg(path));
        return false;
    }
    // Only the write bits go: 0644 becomes 0444 and 0755 becomes 0555. Done through the
    // descriptor, so the file changed is the one examined above.
    const bool readOnly = ::fchmod(fd, st.st_mode & 07777 & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    ::close(fd);
    if (!readOnly) {
        setError(error, tr("pen %1: cannot make \"%2\" read-only").arg(upper).arg(path));
        return false;
    }
    const QString relative = QDir(QFileInfo(root).canonicalFilePath()).relativeFilePath(info.canonicalFilePath());
    // The list is read, extended and written back under one lock, or two calls at once could lose
    // an entry.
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
    // The lock file lies with the pens, so programs using the same pens folder exclude each other,
    // while those on different folders do not.
    return PenLock::acquire(m_metadataDirectory + QStringLiteral("/pens.lock"), error);
}

bool VirtualDrives::holdsPens(const QString &path) const
{
    // With pens in "/srv/pens", the folders "/srv", "/srv/pens", "/srv/pens/ejected" and anything
    // from "/srv/pens/.vexo" down hold pens. A path that does not exist holds none, since its
    // resolved form is empty.
    const QString folder = QFileInfo(path).canonicalFilePath();
    const QString pens = QFileInfo(m_directory).canonicalFilePath();
    if (folder.isEmpty() || pens.isEmpty())
        return false;
    // The pens folder holds every pen; the job writes into its metadata
    // folder and moves ejected pens into its ejected folder.
    if (folder == pens || pens.startsWith(folder + u'/') || folder == pens + u'/' + EjectedFolder
        || isInside(folder, pens + u'/' + MetadataFolder))
        return true;
    // A single pen's folder is not caught above and is left to the base class.
    return DriveBackend::holdsPens(path);
}

} // namespace Platform
