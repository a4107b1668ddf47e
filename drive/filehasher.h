#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

// Digests of whole files, read in chunks so that memory does not grow with
// the file's size.
class FileHasher
{
public:
    FileHasher(QCryptographicHash::Algorithm algorithm, int chunkSize);

    // Empty when the file cannot be opened or read to its end.
    QByteArray digest(const QString &path) const;
    // False when either file cannot be read: unreadable files prove nothing.
    bool sameContent(const QString &first, const QString &second) const;

private:
    QCryptographicHash::Algorithm m_algorithm;
    int m_chunkSize;
};
