#pragma once

#include <QByteArrayView>
#include <QStringList>

/// Turns an RDAP reply (RFC 9083, JSON) into lines of text that the whois
/// parser reads like a whois reply: one line "path: value" per leaf, the
/// path being the member names from the top down joined by ":" (arrays add
/// no index), an empty line before the lines of each array.
class RdapFlattener final
{
public:
    /// The lines of a UTF-8 JSON body whose top is an object; false (and no
    /// lines) for any other body, or an object without leaves.
    static bool flatten(QByteArrayView utf8Body, QStringList& lines);
};
