/*
 * Holds the one frame pointer the lists share; install swaps it without deleting either object, so
 * ownership stays outside and current can return null.
 */
#include "uikit/list/ListFrameServices.h"

namespace {
ListFrameServices* g_services = nullptr;
}

ListFrameServices* ListFrameServices::install(ListFrameServices* services)
{
    ListFrameServices* before = g_services;
    g_services = services;
    return before;
}

ListFrameServices* ListFrameServices::current()
{
    return g_services;
}

int ListFrameServices::tabAppearance() const
{
    return -1;
}

int ListFrameServices::tabColorSet() const
{
    return -1;
}
