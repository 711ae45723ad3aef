#pragma once

#include <QString>
#include <QStringView>

// Picking single words out of whois values.

/// The first word (split at spaces and TABs, after trimming CR, LF, space
/// and TAB) that holds a "." and is not a dotted IPv4 address; empty when
/// none.
QString FirstHostNameWord(QStringView text);
/// The first word (split at TAB, space, CR, LF and ":,#()[]<>") that is a
/// phone number; empty when none.
QString FirstPhoneWord(QStringView text);
/// The first word (split as for FirstPhoneWord) with an "@" after its first
/// character; empty when none.
QString FirstEmailWord(QStringView text);
/// Cuts a status value before the link to the registry authority's page
/// that explains EPP status codes, then trims "\r\n()- \t" from both ends.
void StripEppStatusLinks(QString& status);
