/*
 * Builds and parses the two-key text that identifies an HTTP request.
 */
#include "foundation/HttpRequestTag.h"

namespace {

QString separator()
{
    return QStringLiteral("::::");
}

} // namespace

QString HttpRequestTag::join(const QString& key1, const QString& key2, const QString& url)
{
    if (!key1.isEmpty() && !key2.isEmpty())
        return key1 + separator() + key2;
    if (!key1.isEmpty())
        return key1;
    if (!key2.isEmpty())
        return key2;
    return url;
}

HttpRequestTag HttpRequestTag::split(const QString& tag)
{
    const qsizetype at = tag.indexOf(separator());
    if (at < 0)
        return {};
    // Later separators stay in the second key: "a::::b::::c" gives "a" and "b::::c".
    return {tag.left(at), tag.mid(at + separator().size())};
}
