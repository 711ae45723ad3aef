#pragma once

#include <QByteArrayView>
#include <QStringList>

/// Turns an RDAP reply (RFC 9083, JSON) into lines of text that the whois
/// parser reads like a whois reply: one line "path: value" per leaf, the
/// path being the member names from the top down joined by ":" (arrays add
/// no index), an empty line before the lines of each array.
///
/// The members of each object are written in an order of our own, not in
/// the order of the JSON text: the identifying members first
/// ("objectClassName", "ldhName", "handle", "roles", "eventAction",
/// "eventDate", "rel", "href"), then the object's other values, then the
/// members holding objects. So an entity's roles come before its vcard, an
/// event's date directly after its action, a link's address directly after
/// its relation, and nested entities after the vcard of their parent.
class RdapFlattener final
{
public:
    /// The lines of a UTF-8 JSON body whose top is an object; false (and no
    /// lines) for any other body, or an object without leaves.
    static bool flatten(QByteArrayView utf8Body, QStringList& lines);
};
