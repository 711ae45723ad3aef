#include "domaindata/FlagCells.h"

#include "foundation/OleVariant.h"
#include "foundation/TextHelpers.h"

bool IsFlagTextSet(const OleVariant& value)
{
    const QString text = value.toText();
    return EqualsNoCase(text, u"true") || text == QLatin1String("1") || EqualsNoCase(text, u"yes");
}
