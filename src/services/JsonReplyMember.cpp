#include "services/JsonReplyMember.h"

#include <json-c/json.h>

#include <algorithm>
#include <memory>

std::optional<QString> JsonReplyMember(const QString& reply, const char* name)
{
    // Only an object can be an error reply: anything else (a list of
    // domains) is not parsed at all, nor copied to find its first sign.
    const auto first =
        std::find_if_not(reply.cbegin(), reply.cend(), [](QChar c) { return c.isSpace(); });
    if (first == reply.cend() || *first != u'{')
        return std::nullopt;
    const QByteArray utf8 = reply.toUtf8();
    const std::unique_ptr<json_tokener, decltype(&json_tokener_free)> tokener(json_tokener_new(),
                                                                              &json_tokener_free);
    if (!tokener)
        return std::nullopt;
    const std::unique_ptr<json_object, decltype(&json_object_put)> root(
        json_tokener_parse_ex(tokener.get(), utf8.constData(), static_cast<int>(utf8.size())),
        &json_object_put);
    if (!root || json_tokener_get_error(tokener.get()) != json_tokener_success ||
        json_object_get_type(root.get()) != json_type_object)
        return std::nullopt;
    json_object* member = nullptr;
    if (!json_object_object_get_ex(root.get(), name, &member) ||
        json_object_get_type(member) != json_type_string)
        return std::nullopt;
    return QString::fromUtf8(json_object_get_string(member));
}
