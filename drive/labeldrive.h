#pragma once

#include "platform/drivebackend.h"

#include <QChar>
#include <QString>

// The pen's "autorun.inf" text with the label in it: after the first
// "[autorun]" header every "label=" line is dropped and a new one follows each
// header; the text ends with one extra empty line.
QString relabelAutorun(const QString &text, const QString &label);

// Whether the label operation writes "autorun.inf", or leaves it to the copy
// because the source brings its own.
enum class AutorunFile { Write, LeaveToSource };

// Sets the volume label of the pen at a letter and writes the label into its
// "autorun.inf". An empty label does nothing and succeeds. True only when
// everything asked for took place, otherwise reason (when given) says why.
// fileSystem decides how long the volume label may be; "autorun.inf" is
// written only on the volume recorded as identity (see
// DriveBackend::openRoot()). Blocks the calling thread.
bool labelDrive(QChar letter, const QString &label, Platform::DriveBackend *backend, Platform::FileSystem fileSystem,
                AutorunFile autorun, const QString &identity = QString(), QString *reason = nullptr);
