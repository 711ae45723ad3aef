#include "domaindata/FlagCells.h"

#include "foundation/OleVariant.h"
#include "foundation/TextHelpers.h"

bool IsFlagTextSet(const OleVariant& value)
{
    if (value.isEmpty())
        return false; // most rows: no need to build a text
    const QString text = value.toText();
    return EqualsNoCase(text, u"true") || text == QLatin1String("1") || EqualsNoCase(text, u"yes");
}
