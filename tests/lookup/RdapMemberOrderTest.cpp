// A registry's RDAP reply stored into a domain's row gives the same columns
// and the same registrar referral whatever the order of its JSON members:
// servers order them as they like.

#include "WhoisResultFixture.h"

#include "lookup/RdapFlattener.h"

#include <json-c/json.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Col = DomainTableColumns;

namespace {

const QString kRegistry = QStringLiteral("https://rdap.verisign.com/com/v1/");
const QString kAsked = kRegistry + QStringLiteral("domain/hhgames.com");
const QString kRegistrarLink = QStringLiteral("https://rdap.fabulous.com/rdap/domain/HHGAMES.COM");

struct JsonRelease
{
    void operator()(json_object* value) const { json_object_put(value); }
};
using Json = std::unique_ptr<json_object, JsonRelease>;

/// One way of writing the same reply.
struct Variant
{
    const char* what;
    /// The objects reordered: member names from the top down joined by "/"
    /// (arrays add nothing); "" the top object, "*" every object, its members
    /// then sorted by name.
    std::string path;
    /// Members put first, in this order; the others follow as they stood.
    std::vector<std::string> first;
    /// A text of the JSON replaced before reordering, with its replacement.
    const char* from = nullptr;
    const char* to = nullptr;
    /// The referral expected instead of the registrar's link.
    const QString* referral = &kRegistrarLink;
};

std::vector<std::string> memberOrder(json_object* object, const std::string& path, const Variant& v)
{
    std::vector<std::string> names;
    json_object_object_foreach(object, key, value)
    {
        (void)value;
        names.emplace_back(key);
    }
    if (v.path == "*") {
        std::sort(names.begin(), names.end());
    } else if (v.path == path) {
        const auto rank = [&](const std::string& name) {
            return std::find(v.first.begin(), v.first.end(), name) - v.first.begin();
        };
        std::stable_sort(names.begin(), names.end(),
                         [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    }
    return names;
}

/// A copy of `value` with the objects of the variant reordered; leaves are
/// shared.
json_object* reordered(json_object* value, const std::string& path, const Variant& v)
{
    switch (json_object_get_type(value)) {
    case json_type_array: {
        json_object* copy = json_object_new_array();
        for (size_t i = 0; i < json_object_array_length(value); ++i)
            json_object_array_add(copy, reordered(json_object_array_get_idx(value, i), path, v));
        return copy;
    }
    case json_type_object: {
        json_object* copy = json_object_new_object();
        for (const std::string& name : memberOrder(value, path, v)) {
            json_object* member = nullptr;
            json_object_object_get_ex(value, name.c_str(), &member);
            const std::string inner = path.empty() ? name : path + '/' + name;
            json_object_object_add(copy, name.c_str(), reordered(member, inner, v));
        }
        return copy;
    }
    default:
        return json_object_get(value);
    }
}

/// The reply as the RDAP transport hands it over, written the variant's way.
QString flattenedReply(const Variant& v)
{
    QFile file(QStringLiteral(KESTRAVA_TEST_DATA "/whois/rdap/domain-hhgames.com.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray body = file.readAll();
    if (v.from) {
        EXPECT_TRUE(body.contains(v.from));
        body.replace(v.from, v.to);
    }
    const Json parsed(json_tokener_parse(body.constData()));
    EXPECT_TRUE(parsed);
    const Json copy(reordered(parsed.get(), std::string(), v));
    const QByteArray json(json_object_to_json_string_ext(copy.get(), JSON_C_TO_STRING_PLAIN));
    QStringList lines;
    EXPECT_TRUE(RdapFlattener::flatten(json, lines));
    return QStringLiteral("RDAP: ") + kAsked + QStringLiteral("\n\n") + lines.join(u'\n') + u'\n';
}

class RdapMemberOrder : public WhoisResultFixture
{
protected:
    void SetUp() override
    {
        WhoisServerTable::current()->SetWhoisServerForTld(QStringLiteral("com"), kRegistry);
    }

    /// Every column of a fresh row after the reply was stored, but the raw
    /// text and the lookup time.
    QStringList storedColumns(const QString& reply)
    {
        CDomainManagerData rows;
        WhoisRowStore rowStore(rows, *reader);
        rows.AddDomainWithCategory(QStringLiteral("hhgames.com"), QString());
        const int row = rows.FindDomainRow(QStringLiteral("hhgames.com"));
        EXPECT_EQ(rowStore.StoreWhoisText(row, reply, kRegistry, 1), 0);
        QStringList cells;
        for (int c = 0; c < rows.GetHeadingCount(); ++c) {
            const QString heading = rows.GetHeading(c);
            if (heading != Col::RegistryWhois && heading != Col::Lookedup)
                cells << heading + QStringLiteral(": ") + rows.GetValue(row, heading).toText();
        }
        return cells;
    }
};

TEST_F(RdapMemberOrder, StoredFieldsAndReferralDoNotDependOnIt)
{
    const QStringList expected = storedColumns(flattenedReply(Variant{"as written", "", {}}));
    for (const char* value :
         {"Registrar: Sea Wasp, LLC", "Availability: NA", "NS4: NS4.FABULOUS.COM",
          "Status: client delete prohibited,client transfer prohibited,client update prohibited"})
        EXPECT_TRUE(expected.contains(QLatin1String(value))) << value << "\n"
                                                             << expected.join(u'\n').toStdString();

    const Variant variants[] = {
        {"members sorted by name", "*", {}},
        {"vcard before roles", "entities", {"objectClassName", "vcardArray", "entities", "roles"}},
        {"nested abuse entity first", "entities", {"entities"}},
        {"nested abuse entity between roles and vcard",
         "entities",
         {"objectClassName", "handle", "roles", "entities"}},
        {"eventDate before eventAction", "events", {"eventDate", "eventAction"}},
        {"nameservers last",
         "",
         {"objectClassName", "handle", "ldhName", "links", "status", "entities", "events",
          "secureDNS", "rdapConformance", "notices", "nameservers"}},
        {"related link with type in the middle", "links", {"value", "rel", "type", "href"}},
        {"related link to the registry itself",
         "",
         {},
         "https://rdap.fabulous.com/rdap/domain/",
         "https://rdap.verisign.com/com/v1/domain/",
         &kRegistry},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.what);
        const QString reply = flattenedReply(v);
        EXPECT_EQ(storedColumns(reply), expected);
        EXPECT_EQ(reader->registrarServer(reply, kRegistry), *v.referral);
    }
}

} // namespace
