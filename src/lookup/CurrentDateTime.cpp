/*
 * Reads the present time from the clock that UiServices supplies at each call.
 */
#include "lookup/CurrentDateTime.h"

#include "platform/Clock.h"
#include "platform/UiServices.h"

OleDateTime CurrentDateTime()
{
    return UiServices::clock().now();
}
