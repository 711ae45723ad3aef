/*
 * Replaces characters in a copy, so "a-b" and "a b" both become "a_b".
 */
#include "ParamTestName.h"

#include <cctype>

std::string ParamTestName(const char* description)
{
    std::string name = description;
    // The cast matters because isalnum() is undefined for negative char values.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}
