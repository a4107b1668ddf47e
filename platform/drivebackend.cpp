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

QString DriveBackend::pathOnPen(QChar letter, const QString &targetTemplate) const
{
    const QString root = rootPath(letter);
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
