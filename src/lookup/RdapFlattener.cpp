#include "lookup/RdapFlattener.h"

#include "lookup/TrimCharacters.h"

#include <json-c/json.h>

#include <memory>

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

void FlattenJsonObject(json_object* object, const QString& prefix, QStringList& lines)
{
    // json-c keeps the members in the order of the JSON text.
    json_object_object_foreach(object, key, value) addMember(prefix, memberName(key), value, lines);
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
