#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <functional>
#include <memory>

class ImageDigests;

namespace Platform {
class DriveBackend;
}

// Reads a pen's whole medium back, past any cache (direct I/O, or the cache
// dropped), and compares each 64 KiB of it with the digests the set's read of
// the image took as it passed. A pen that shows more than it keeps (a
// counterfeit one) fails here, naming where it first differs. With an
// expected checksum, an image whose stream does not match it fails too: no
// pen of a wrong image counts.
class ImageCheck
{
public:
    // Asked between chunks; the check fails at once when it returns true.
    using AbortCheck = std::function<bool()>;
    // Told how much is checked, in per cent, each time that grows.
    using Progress = std::function<void(int percent)>;

    explicit ImageCheck(Platform::DriveBackend *backend);

    void setAbortCheck(AbortCheck aborted) { m_aborted = std::move(aborted); }
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // expectedSha256 is 64 hex digits, or empty for none.
    bool run(QChar letter, const std::shared_ptr<ImageDigests> &digests, const QString &expectedSha256);

    // Why the last run failed; a sentence for the job log. Empty after a
    // pass.
    QString failure() const { return m_failure; }

private:
    bool compare(int fd, bool direct, const ImageDigests &digests);
    bool fail(const QString &text);
    bool stopped() const { return m_aborted && m_aborted(); }

    Platform::DriveBackend *m_backend;
    AbortCheck m_aborted;
    Progress m_progress;
    QString m_failure;
};
