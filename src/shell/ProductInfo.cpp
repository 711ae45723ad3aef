/*
 * Hands on the title from GetProductTitle unchanged to the shell.
 */
#include "shell/ProductInfo.h"

#include "foundation/HiddenText.h"

QString ProductTitle()
{
    return GetProductTitle();
}
