#include "platform/virtual/virtualdrives.h"

#include "common/driveletter.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace Platform {

namespace {

QList<QChar> lettersIn(const QString &directory)
{
    QList<QChar> letters;
    const QStringList names = QDir(directory).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        if (name.size() == 1 && name.at(0).unicode() >= u'A' && name.at(0).unicode() <= u'Z')
            letters.append(name.at(0));
    }
    return letters;
}

} // namespace

std::unique_ptr<VirtualDrives> VirtualDrives::open(const QString &directory, QString *error)
{
    const QFileInfo info(directory);
    if (!info.exists() || !info.isDir()) {
        if (error)
            *error = QStringLiteral("virtual pens folder \"%1\" does not exist").arg(directory);
        return nullptr;
    }
    if (!info.isReadable() || !info.isWritable() || !info.isExecutable()) {
        if (error)
            *error = QStringLiteral("virtual pens folder \"%1\" cannot be read and written").arg(directory);
        return nullptr;
    }
    return std::unique_ptr<VirtualDrives>(new VirtualDrives(info.absoluteFilePath()));
}

VirtualDrives::VirtualDrives(const QString &directory)
    : m_directory(QDir::cleanPath(directory))
    , m_watcher(new QFileSystemWatcher(this))
{
    for (QChar letter : lettersIn(m_directory))
        m_known.insert(letter);
    m_watcher->addPath(m_directory);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &VirtualDrives::rescan);
}

VirtualDrives::~VirtualDrives() = default;

void VirtualDrives::rescan()
{
    const QList<QChar> now = lettersIn(m_directory);
    const QSet<QChar> nowSet(now.cbegin(), now.cend());
    const QSet<QChar> before = m_known;
    m_known = nowSet;
    for (QChar letter : before) {
        if (!nowSet.contains(letter))
            Q_EMIT volumeRemoved(letter);
    }
    for (QChar letter : now) {
        if (!before.contains(letter))
            Q_EMIT volumeArrived(letter);
    }
}

QString VirtualDrives::description() const
{
    return QStringLiteral("virtual pens in %1").arg(m_directory);
}

QList<QChar> VirtualDrives::presentPens() const
{
    return lettersIn(m_directory);
}

bool VirtualDrives::volumeSizes(QChar letter, quint64 *totalBytes, quint64 *freeBytes) const
{
    *totalBytes = 0;
    *freeBytes = 0;
    if (rootPath(letter).isEmpty())
        return false;
    *totalBytes = 8ull << 30;
    *freeBytes = *totalBytes;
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
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!clean.startsWith(m_directory + u'/'))
        return {};
    const QString rest = clean.mid(m_directory.size() + 1);
    const QChar first = rest.isEmpty() ? QChar() : rest.at(0);
    if ((rest.size() == 1 || rest.at(1) == u'/') && first.unicode() >= u'A' && first.unicode() <= u'Z')
        return first;
    return {};
}

bool VirtualDrives::canFormat(FileSystem) const
{
    return true;
}

bool VirtualDrives::format(QChar, FileSystem, const QString &, QString *error)
{
    if (error)
        *error = QStringLiteral("format is not available on virtual pens yet");
    return false;
}

bool VirtualDrives::setLabel(QChar, const QString &, QString *error)
{
    if (error)
        *error = QStringLiteral("labels are not available on virtual pens yet");
    return false;
}

bool VirtualDrives::eject(QChar, QString *error)
{
    if (error)
        *error = QStringLiteral("eject is not available on virtual pens yet");
    return false;
}

bool VirtualDrives::lockFile(QChar, const QString &, QString *error)
{
    if (error)
        *error = QStringLiteral("file locks are not available on virtual pens yet");
    return false;
}

} // namespace Platform
