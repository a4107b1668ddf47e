#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <functional>

// Digests of whole files, read in chunks so that memory does not grow with
// the file's size.
class FileHasher
{
public:
    // Asked between chunks; the digest stops, empty, when it returns true.
    using AbortCheck = std::function<bool()>;

    static constexpr int DefaultChunk = 1024 * 1024;

    explicit FileHasher(QCryptographicHash::Algorithm algorithm, int chunkSize = DefaultChunk);

    // Empty when the file cannot be opened or read to its end.
    QByteArray digest(const QString &path) const;
    // The digest of an open file from its current position; empty, with the
    // reason, when a read fails or the abort check says stop.
    QByteArray digest(int fd, const AbortCheck &aborted, QString *error = nullptr) const;
    // False when either file cannot be read: unreadable files prove nothing.
    bool sameContent(const QString &first, const QString &second) const;

private:
    QCryptographicHash::Algorithm m_algorithm;
    int m_chunkSize;
};
