#include "platform/drivebackend.h"

#include "platform/fileattributes.h"
#include "platform/penpath.h"

#include <QFile>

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
