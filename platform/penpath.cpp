/*
 * Builds and checks paths as raw bytes, by their text alone. Joining splits the relative path,
 * which refuses names that could climb out, appends the parts to the root and then compares the
 * result with the root once more. Refusals are worded through display, so that names that are not
 * valid UTF-8 can still be shown. The pointers for refusals and components may be null.
 */
#include "platform/penpath.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace Platform::PenPath {

namespace {

// Empty parts are dropped, so "/mnt//p/" gives "mnt" and "p", and doubled or trailing slashes make
// no difference to a comparison.
QList<QByteArray> componentsOf(const QByteArray &path)
{
    QList<QByteArray> result;
    for (const QByteArray &part : path.split('/')) {
        if (!part.isEmpty())
            result.append(part);
    }
    return result;
}

} // namespace

// Leading slashes go, but a trailing one is refused: "a/b/" ends in an empty name. An empty path
// or "/" gives no components and succeeds; on refusal the caller's list is left as it was.
bool split(const QByteArray &relative, QList<QByteArray> *components, QString *refusal)
{
    QList<QByteArray> parts;
    qsizetype start = 0;
    while (start < relative.size() && relative.at(start) == '/')
        ++start;
    if (start < relative.size()) {
        for (const QByteArray &part : relative.mid(start).split('/')) {
            QString why;
            if (part.isEmpty())
                why = QCoreApplication::translate("PenPath", "the path %1 holds an empty name");
            else if (part == "." || part == "..")
                why = QCoreApplication::translate("PenPath",
                                                  "the path %1 holds the name \"%2\", which would leave its folder");
            if (!why.isEmpty()) {
                if (refusal)
                    *refusal = why.arg(display(relative), display(part));
                return false;
            }
            parts.append(part);
        }
    }
    if (components)
        *components = std::move(parts);
    return true;
}

QByteArray join(const QByteArray &root, const QByteArray &relative, QString *refusal)
{
    if (root.isEmpty()) {
        if (refusal)
            *refusal = QCoreApplication::translate("PenPath", "the pen is not present");
        return {};
    }
    QList<QByteArray> parts;
    if (!split(relative, &parts, refusal))
        return {};
    QByteArray path = root;
    // "/mnt/p/" becomes "/mnt/p", while "/" keeps its single slash.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    for (const QByteArray &part : std::as_const(parts)) {
        if (!path.endsWith('/'))
            path += '/';
        path += part;
    }
    // Also refuses a root that itself holds "." or "..", which split never sees.
    if (!isInside(root, path)) {
        if (refusal)
            *refusal =
                QCoreApplication::translate("PenPath", "the path %1 leads outside the pen").arg(display(relative));
        return {};
    }
    return path;
}

// "/mnt/pq" is not inside "/mnt/p", though the text begins alike. "." and ".." are refused rather
// than resolved, even in the root part.
bool isInside(const QByteArray &root, const QByteArray &path)
{
    const QList<QByteArray> base = componentsOf(root);
    const QList<QByteArray> full = componentsOf(path);
    if (root.startsWith('/') != path.startsWith('/') || full.size() < base.size())
        return false;
    for (qsizetype i = 0; i < full.size(); ++i) {
        if (full.at(i) == "." || full.at(i) == "..")
            return false;
        if (i < base.size() && full.at(i) != base.at(i))
            return false;
    }
    return true;
}

QString display(const QByteArray &native)
{
    // Stateless, so that a sequence cut short at the end is an error rather
    // than bytes kept for a next call that never comes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString whole = decoder.decode(native);
    if (!decoder.hasError())
        return whole;
    // Decodes byte runs one at a time so that each invalid byte is shown alone.
    QString result;
    qsizetype i = 0;
    while (i < native.size()) {
        const uchar c = uchar(native.at(i));
        // The first byte tells how long the sequence should be, 0xC3 for instance two bytes; 0
        // marks a byte that cannot begin one.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length > 0 && i + length <= native.size()) {
            QStringDecoder one(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString text = one.decode(native.mid(i, length));
            if (!one.hasError()) {
                result += text;
                i += length;
                continue;
            }
        }
        result += QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
        ++i;
    }
    return result;
}

} // namespace Platform::PenPath
