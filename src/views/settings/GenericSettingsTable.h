#pragma once

#include <QString>

#include <span>

/// One row of the general settings: its name (a caption, maybe with
/// markup), its type ("CATEGORY", "bool", "number", "text", "color",
/// "font"), its default and its description.
struct GenericSetting
{
    const char* name;
    const char* type;
    const char* defaultValue;
    const char* description;
};

/// The general settings in display order; a CATEGORY row opens the group
/// (and profile section) of the rows after it.
std::span<const GenericSetting> GenericSettingsTable();

/// A caption as a profile name: every "<...>" block becomes one blank,
/// blank runs collapse, both ends are trimmed.
QString GenericSettingProfileName(const QString& caption);

/// The parts of a number row's default "value[:min:max]".
struct GenericNumberDefault
{
    int value = 0;
    int minimum = 0;
    int maximum = 0;
};
GenericNumberDefault ParseGenericNumberDefault(const QString& text);
