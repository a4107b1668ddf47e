/*
 * Gives a pen its label in two places, the volume itself and the autorun file at its root. The
 * label is checked first, then set on the volume, and the file is written even if that failed, so
 * one call attempts both and succeeds only if both do. An existing file is read, rewritten in
 * memory and truncated only after a complete read; a new one is created with just a header and the
 * label. File access goes through the root descriptor that the backend opened for the recorded
 * identity.
 */
#include "drive/labeldrive.h"

#include "common/volumelabel.h"
#include "drive/drivelog.h"
#include "platform/drivebackend.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextStream>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QLatin1String AutorunTemplate("%1:/autorun.inf");
const char AutorunName[] = "autorun.inf";

// Writes the whole text to a file opened below the pen's root, never through
// a link; false when a byte of it is missing.
bool writeText(int root, int flags, const QString &text)
{
    // The caller's flags choose between creating a new file and truncating an existing one; the
    // mode 0666 matters only when a file is created.
    const int fd = ::openat(root, AutorunName, O_WRONLY | O_NOFOLLOW | O_CLOEXEC | flags, 0666);
    QFile file;
    // Once open() succeeds the QFile owns the descriptor and closes it; after a failure it is
    // still ours to close.
    if (fd < 0 || !file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        qCDebug(lcDrive).noquote() << "cannot write autorun.inf:" << qt_error_string(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    QStringEncoder encoder(QStringConverter::System);
    const QByteArray bytes = encoder.encode(text);
    // QFile buffers what it is given, so a full disk may show only at flush(); the byte count
    // alone would not prove the write.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        qCDebug(lcDrive).noquote() << "cannot write autorun.inf:" << file.errorString();
        return false;
    }
    return true;
}

// Works below the pen's root as it was opened, so that a link or another pen
// put at the letter meanwhile is never written.
bool writeAutorun(QChar letter, const QString &label, Platform::DriveBackend *backend, const QString &identity,
                  QString *why)
{
    // The reason is filled in by the backend and logged here, so why must not be null.
    const int root = backend->openRoot(letter, identity, why);
    if (root < 0) {
        qCDebug(lcDrive).noquote() << "label of" << letter << ":" << *why;
        return false;
    }
    const auto closeRoot = qScopeGuard([root] { ::close(root); });
    const QString path =
        Platform::DriveBackend::joinOnPen(Platform::DriveBackend::descriptorRoot(root), AutorunTemplate);

    struct stat status = {};
    // A failed lookup of whatever cause counts as no file. O_EXCL below then refuses to create
    // over one that is there after all.
    bool exists = ::fstatat(root, AutorunName, &status, AT_SYMLINK_NOFOLLOW) == 0;
    // A link where the file belongs is replaced, never followed.
    if (exists && S_ISLNK(status.st_mode)) {
        if (::unlinkat(root, AutorunName, 0) != 0)
            return false;
        exists = false;
    }
    if (!exists) {
        const bool written = writeText(root, O_CREAT | O_EXCL, QLatin1String("[autorun]\nlabel=") + label + u'\n');
        // The attributes are set before written is looked at, so they are applied even when the
        // text could not be written.
        return backend->setAttributes(path, Platform::Attribute::Hidden | Platform::Attribute::ReadOnly) && written;
    }

    // A folder or device of that name gets no descriptor and ends up in the branch for unreadable
    // files, which leaves it alone.
    const int fd = S_ISREG(status.st_mode) ? ::openat(root, AutorunName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // Rewriting a file we could not read would empty it.
        qCDebug(lcDrive).noquote() << "cannot read" << path << "- left as it is";
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    QStringDecoder decoder(QStringConverter::System);
    const QString text = decoder.decode(file.readAll());
    // Asked before close(), which may clear the error; a partly read text must not replace the
    // file.
    const bool readFailed = file.error() != QFileDevice::NoError;
    file.close();
    if (readFailed) {
        qCDebug(lcDrive).noquote() << "cannot read" << path << "- left as it is";
        return false;
    }

    // The file may be read-only, as the one created above is, so its attributes are remembered,
    // lifted for the write and put back.
    const quint32 restore = backend->attributes(path);
    if (!backend->setAttributes(path, Platform::Attribute::Normal)) {
        qCDebug(lcDrive).noquote() << "cannot make" << path << "writable - left as it is";
        return false;
    }
    const bool written = writeText(root, O_TRUNC, relabelAutorun(text, label));
    // The attributes are restored first, so a failed write does not leave the file without them.
    return backend->setAttributes(path, restore) && written;
}

} // namespace

// Copies the text line by line and changes only the label lines. With the label NEW, the lines
// "[autorun]", "label=OLD", "icon=x" become "[autorun]", "label=NEW", "icon=x" and an empty line.
// A label line before the first header is kept.
QString relabelAutorun(const QString &text, const QString &label)
{
    QString input = text;
    QTextStream in(&input, QIODevice::ReadOnly);
    QString result;
    bool headerSeen = false;
    QString line;
    // The null string at the end counts as one more empty line, as it always has.
    do {
        line = in.readLine();
        if (line.contains(QLatin1String("[autorun]"), Qt::CaseInsensitive)) {
            headerSeen = true;
            result += line + QLatin1String("\nlabel=") + label + u'\n';
        } else if (!headerSeen || !line.contains(QLatin1String("label="), Qt::CaseInsensitive)) {
            result += line + u'\n';
        }
    } while (!line.isNull());
    return result;
}

bool labelDrive(QChar letter, const QString &label, Platform::DriveBackend *backend, Platform::FileSystem fileSystem,
                AutorunFile autorun, const QString &identity, QString *reason)
{
    if (label.isEmpty())
        return true;
    // Refused before the pen is touched, so a label that does not fit changes neither the volume
    // nor the file.
    const QString refused = VolumeLabel::refusal(label, fileSystem);
    if (!refused.isEmpty()) {
        qCWarning(lcDrive).noquote() << "label of" << letter << "refused:" << label << "-" << refused;
        if (reason)
            *reason = refused;
        return false;
    }
    if (!backend) {
        qCWarning(lcDrive) << "label of" << letter << ": no drive backend installed";
        if (reason)
            *reason = QCoreApplication::translate("Drive", "no drive backend");
        return false;
    }

    QString error;
    const bool labelled = backend->setLabel(letter, label, &error);
    if (!labelled)
        qCWarning(lcDrive).noquote() << "volume label of" << letter << "failed:" << error;
    // Filled only when the root could not be opened; otherwise a failed autorun file gets the
    // general text below.
    QString unreachable;
    const bool autorunDone =
        autorun == AutorunFile::LeaveToSource || writeAutorun(letter, label, backend, identity, &unreachable);
    qCDebug(lcDrive) << "label of" << letter << label << "volume:" << labelled << "autorun.inf:" << autorunDone;
    // With both parts failed, the volume label's error is the one reported.
    if (reason && !labelled)
        *reason = error;
    else if (reason && !autorunDone)
        *reason = unreachable.isEmpty() ? QCoreApplication::translate("Drive", "autorun.inf could not be written")
                                        : unreachable;
    return labelled && autorunDone;
}
