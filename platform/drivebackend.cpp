#include "platform/drivebackend.h"

#include "common/driveletter.h"
#include "platform/fileattributes.h"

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

void DriveBackend::setSourceFolder(const QString &)
{
}

QString DriveBackend::pathOnPen(QChar letter, const QString &targetTemplate) const
{
    return joinOnPen(rootPath(letter), targetTemplate);
}

QString DriveBackend::joinOnPen(const QString &root, const QString &targetTemplate)
{
    if (root.isEmpty())
        return {};
    const QString relative = DriveLetter::relativePart(targetTemplate);
    if (relative.isEmpty())
        return root;
    QString tail = relative;
    tail.replace(u'\\', u'/');
    return root + u'/' + tail;
}

} // namespace Platform
