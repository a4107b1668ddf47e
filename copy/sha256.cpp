#include "copy/sha256.h"

#include <openssl/evp.h>

#include <cstdlib>

namespace {

// libcrypto fails these only when it runs out of memory or lacks SHA-256,
// neither of which a caller could handle: a wrong digest must never come out.
void require(int ok)
{
    if (ok != 1)
        std::abort();
}

} // namespace

Sha256::Sha256()
    : m_context(EVP_MD_CTX_new())
    , m_final(EVP_MD_CTX_new())
{
    if (!m_context || !m_final)
        std::abort();
    reset();
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(m_final);
    EVP_MD_CTX_free(m_context);
}

void Sha256::addData(const char *data, qsizetype size)
{
    if (size > 0)
        require(EVP_DigestUpdate(m_context, data, size_t(size)));
}

QByteArray Sha256::result()
{
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    require(EVP_MD_CTX_copy_ex(m_final, m_context));
    require(EVP_DigestFinal_ex(m_final, reinterpret_cast<unsigned char *>(digest.data()), &length));
    digest.resize(length);
    return digest;
}

void Sha256::reset()
{
    require(EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr));
}

QByteArray Sha256::of(const char *data, qsizetype size)
{
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    require(EVP_Digest(data, size_t(qMax<qsizetype>(size, 0)), reinterpret_cast<unsigned char *>(digest.data()),
                       &length, EVP_sha256(), nullptr));
    digest.resize(length);
    return digest;
}
