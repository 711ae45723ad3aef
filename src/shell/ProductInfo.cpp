#include "shell/ProductInfo.h"

QString ProductTitle()
{
    return QStringLiteral("Kestrava");
}
