#pragma once

#include <QByteArray>

typedef struct evp_md_ctx_st EVP_MD_CTX;

// SHA-256 through libcrypto, which uses the processor's SHA instructions
// where it has them: an image is hashed several times (its stream and every
// pen's read-back), at several times the speed of QCryptographicHash here.
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void addData(const char *data, qsizetype size);
    void addData(const QByteArray &data) { addData(data.constData(), data.size()); }
    // The 32 bytes of the digest of what was added since the start or the
    // last reset(); the hash goes on with whatever is added after.
    QByteArray result();
    void reset();

    static QByteArray of(const char *data, qsizetype size);
    static QByteArray of(const QByteArray &data) { return of(data.constData(), data.size()); }

private:
    EVP_MD_CTX *m_context;
    // A scratch context to finish a copy in, so that result() leaves the
    // running hash as it was.
    EVP_MD_CTX *m_final;
};
