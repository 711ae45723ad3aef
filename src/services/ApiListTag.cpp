/*
 * Cuts a list tag at its first "::::", then at the first "_" after the removed prefix.
 */
#include "services/ApiListTag.h"

bool ParseApiListTag(const QString& tag, ApiListTag& out)
{
    const qsizetype cut = tag.indexOf(QLatin1String("::::"));
    if (cut < 0)
        return false;
    bool ok = false;
    const int number = tag.left(cut).toInt(&ok);
    QString rest = tag.mid(cut + 4);
    rest.remove(QLatin1String("APIWHOIS_LIST_"));
    const qsizetype underscore = rest.indexOf(u'_');
    if (underscore < 0)
        return false;
    // "25::::APIWHOIS_LIST_GODADDY_A_B" gives 25, "GODADDY" and "A_B"; a rejected tag leaves `out`
    // untouched.
    out.number = ok ? number : 0;
    out.registrarWord = rest.left(underscore);
    out.marker = rest.mid(underscore + 1);
    return true;
}
