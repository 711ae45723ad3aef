#pragma once

#include <QString>

// Text helpers shared by the parsers, the views and the settings code.

/// Every run of two or more spaces becomes one space.
void CollapseSpaces(QString& text);
/// Punctuation becomes spaces, runs of spaces collapse, and white space is
/// trimmed at both ends.
void PunctuationToSpaces(QString& text);
/// The whois profile name made of the user's "Custom Whois Profile" text:
/// slashes and backslashes become spaces, then punctuation is dropped as by
/// PunctuationToSpaces. Empty when nothing usable is left.
QString CleanWhoisProfileName(const QString& text);
