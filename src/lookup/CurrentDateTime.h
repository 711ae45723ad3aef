#pragma once

#include "platform/OleDateTime.h"

/// The present local date and time (from the installed clock, so tests can
/// set it).
OleDateTime CurrentDateTime();
