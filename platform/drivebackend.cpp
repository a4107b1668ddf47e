#include "platform/drivebackend.h"

#include "platform/fileattributes.h"
#include "platform/penlock.h"
#include "platform/penpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

DriveBackend::DriveBackend(QObject *parent)
    : QObject(parent)
{
}

DriveBackend::~DriveBackend() = default;

quint32 DriveBackend::attributes(const QString &path) const
{
    return FileAttributes::derived(path);
}

bool DriveBackend::setAttributes(const QString &path, quint32 word)
{
    return FileAttributes::applyDerived(path, word);
}

bool DriveBackend::derivesAttributes(QChar) const
{
    return false;
}

QString DriveBackend::reachRoot(QChar letter, QString *reason) const
{
    const QString root = rootPath(letter);
    if (root.isEmpty() && reason)
        *reason = tr("the pen is not present");
    return root;
}

bool DriveBackend::dropCache(QChar, QString *)
{
    return true;
}

bool DriveBackend::release(QChar, bool *unmounted, QString *)
{
    if (unmounted)
        *unmounted = false;
    return true;
}

std::unique_ptr<PenLock> DriveBackend::lockPens(QString *error)
{
    QString folder = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/vexo-%1").arg(::getuid());
    return PenLock::acquire(folder + QStringLiteral("/vexo-pens.lock"), error);
}

QString DriveBackend::volumeIdentity(QChar letter) const
{
    const QString root = rootPath(letter);
    struct stat status = {};
    if (root.isEmpty() || ::stat(QFile::encodeName(root).constData(), &status) != 0)
        return {};
    return QStringLiteral("%1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
}

bool DriveBackend::holdsPens(const QString &path) const
{
    const QString folder = QFileInfo(path).canonicalFilePath();
    if (folder.isEmpty())
        return false;
    for (QChar letter : presentPens()) {
        const QString root = QFileInfo(rootPath(letter)).canonicalFilePath();
        if (!root.isEmpty() && (root == folder || root.startsWith(folder + u'/')))
            return true;
    }
    return false;
}

void DriveBackend::setSourceFolder(const QString &)
{
}

QList<VolumeEntry> DriveBackend::volumes() const
{
    QList<VolumeEntry> pens;
    for (QChar letter : presentPens()) {
        VolumeEntry entry;
        entry.letter = letter;
        entry.device = rootPath(letter);
        quint64 freeBytes = 0;
        volumeSizes(letter, &entry.size, &freeBytes);
        pens.append(entry);
    }
    return pens;
}

bool DriveBackend::canPlugPens() const
{
    return false;
}

bool DriveBackend::plugPen(QChar, QString *error)
{
    if (error)
        *error = tr("these pens are plugged by hand");
    return false;
}

void DriveBackend::refresh()
{
}

QString DriveBackend::pathOnPen(QChar letter, const QString &targetTemplate) const
{
    return joinOnPen(rootPath(letter), targetTemplate);
}

QString DriveBackend::joinOnPen(const QString &root, const QString &targetTemplate, QString *refusal)
{
    QStringView relative = targetTemplate;
    if (relative.startsWith(QLatin1String("%1:")))
        relative = relative.mid(3);
    const QByteArray joined = PenPath::join(QFile::encodeName(root), QFile::encodeName(relative.toString()), refusal);
    return joined.isEmpty() ? QString() : QFile::decodeName(joined);
}

} // namespace Platform
