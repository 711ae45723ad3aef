#include "lookup/RdapFlattener.h"

#include "lookup/TrimCharacters.h"

#include <json-c/json.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct JsonRelease
{
    void operator()(json_object* value) const { json_object_put(value); }
};

void FlattenJsonObject(json_object* object, const QString& prefix, QStringList& lines);
void FlattenJsonArray(const QString& prefix, const QString& name, json_object* array,
                      QStringList& lines);

QString memberName(const char* key)
{
    return QString::fromUtf8(key);
}

/// One leaf: its JSON text without surrounding quotes and spaces, "\/"
/// turned back into "/", other escapes kept as written.
void AddJsonLine(const QString& prefix, const QString& name, json_object* value, QStringList& lines)
{
    QString text =
        QString::fromUtf8(json_object_to_json_string_ext(value, JSON_C_TO_STRING_SPACED));
    text = TrimCharacters(text, u"\" ");
    text.replace(QStringLiteral("\\/"), QStringLiteral("/"));
    lines.append(prefix + u':' + name + QStringLiteral(": ") + text);
}

void addMember(const QString& prefix, const QString& name, json_object* value, QStringList& lines)
{
    switch (json_object_get_type(value)) {
    case json_type_object:
        FlattenJsonObject(value, prefix + u':' + name, lines);
        break;
    case json_type_array:
        FlattenJsonArray(prefix, name, value, lines);
        break;
    default:
        AddJsonLine(prefix, name, value, lines);
        break;
    }
}

/// Members that say what an object is, written first and in this order:
/// the readers of the flattened text find an object's values after its
/// identifying lines ("roles" before the entity's vcard, "eventAction"
/// directly before its "eventDate", "rel" directly before its "href").
constexpr const char* kLeadingMembers[] = {
    "objectClassName", "ldhName", "handle", "roles", "eventAction", "eventDate", "rel", "href",
};

int leadingRank(const char* key)
{
    for (int i = 0; i < int(std::size(kLeadingMembers)); ++i)
        if (std::strcmp(key, kLeadingMembers[i]) == 0)
            return i;
    return -1;
}

/// An object, or an array with an object among its elements: what such a
/// member holds belongs to other objects (nested entities, events, links).
bool holdsObjects(json_object* value)
{
    if (json_object_get_type(value) == json_type_object)
        return true;
    if (json_object_get_type(value) != json_type_array)
        return false;
    const size_t count = json_object_array_length(value);
    for (size_t i = 0; i < count; ++i)
        if (json_object_get_type(json_object_array_get_idx(value, i)) == json_type_object)
            return true;
    return false;
}

/// JSON objects have no member order (RFC 8259 section 4) and servers order
/// them as they like, so the members are written in an order of our own:
/// the identifying ones, then the object's own values in text order, then
/// the members that hold other objects in text order. So everything of an
/// object stands after its identifying lines and before anything nested.
void FlattenJsonObject(json_object* object, const QString& prefix, QStringList& lines)
{
    struct Member
    {
        const char* key;
        json_object* value;
    };
    std::array<Member, std::size(kLeadingMembers)> leading{};
    std::vector<Member> own;
    std::vector<Member> nested;
    json_object_object_foreach(object, key, value)
    {
        const int rank = leadingRank(key);
        if (rank >= 0)
            leading[size_t(rank)] = {key, value};
        else
            (holdsObjects(value) ? nested : own).push_back({key, value});
    }
    for (const Member& m : leading)
        if (m.key)
            addMember(prefix, memberName(m.key), m.value, lines);
    for (const Member& m : own)
        addMember(prefix, memberName(m.key), m.value, lines);
    for (const Member& m : nested)
        addMember(prefix, memberName(m.key), m.value, lines);
}

void FlattenJsonArray(const QString& prefix, const QString& name, json_object* array,
                      QStringList& lines)
{
    // One empty line sets the array apart, never two in a row.
    if (!lines.isEmpty() && !lines.last().isEmpty())
        lines.append(QString());
    const size_t count = json_object_array_length(array);
    for (size_t i = 0; i < count; ++i)
        addMember(prefix, name, json_object_array_get_idx(array, i), lines);
}

} // namespace

bool RdapFlattener::flatten(QByteArrayView utf8Body, QStringList& lines)
{
    lines.clear();
    if (utf8Body.isEmpty())
        return false;
    std::unique_ptr<json_tokener, decltype(&json_tokener_free)> tokener(json_tokener_new(),
                                                                        &json_tokener_free);
    if (!tokener)
        return false;
    std::unique_ptr<json_object, JsonRelease> root(
        json_tokener_parse_ex(tokener.get(), utf8Body.data(), int(utf8Body.size())));
    if (!root || json_tokener_get_error(tokener.get()) != json_tokener_success ||
        json_object_get_type(root.get()) != json_type_object)
        return false;
    FlattenJsonObject(root.get(), QString(), lines);
    for (QString& line : lines)
        line = TrimCharacters(line, u":");
    return !lines.isEmpty();
}
