/*
 * Uses the number's decimal digits as the resource name; lines() splits what text() loads, so both
 * give the same list.
 */
#include "lookup/BuiltInTokenList.h"

#include "foundation/ProgramResources.h"
#include "foundation/StringListUtils.h"

QString BuiltInTokenList::text(int number)
{
    QString list;
    LoadTextResource(QString::number(number), list);
    return list;
}

QStringList BuiltInTokenList::lines(int number)
{
    QStringList list;
    SplitString(text(number), list, u"\r\n");
    return list;
}
