#pragma once

#include <QCoreApplication>
#include <QString>

// The SHA-256 checksum published beside a disk image: IMAGE.sha256, in the
// forms sha256sum writes ("HEX  name", "HEX *name", the BSD "SHA256 (name) =
// HEX", or a bare HEX). Pure functions.
class ImageChecksum
{
    Q_DECLARE_TR_FUNCTIONS(ImageChecksum)

public:
    // The 64 lowercase hexadecimal digits that imagePath + ".sha256" gives
    // for the image: the line that names the image's file, or the file's only
    // line. Empty without an error when there is no such file; empty with an
    // error naming the file when it cannot be read or holds no line for the
    // image.
    static QString besideImage(const QString &imagePath, QString *error);
    // 64 hexadecimal digits in either case, with spaces around.
    static bool isChecksum(const QString &text);
    // The checksum in lowercase without the spaces; empty when text is none.
    static QString normalized(const QString &text);
};
