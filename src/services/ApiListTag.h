#pragma once

#include <QString>

/// The parts of a registrar domain-list request tag, "0::::APIWHOIS_LIST_" +
/// the registrar word + "_" + the marker.
struct ApiListTag
{
    int number = 0;        ///< the list limit; 0 = the import's own limit
    QString registrarWord; ///< upper case, for example "GODADDY"
    QString marker;        ///< may hold further "_" characters
};

/// Splits a list tag; false when it holds no "::::" or no "_" after it. The
/// number is 0 when the text before "::::" is not a number.
bool ParseApiListTag(const QString& tag, ApiListTag& out);
