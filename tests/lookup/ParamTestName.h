#pragma once

#include <string>

/// A gtest parameter name made of a case's description: every character
/// other than a letter or digit becomes "_".
std::string ParamTestName(const char* description);
