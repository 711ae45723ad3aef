#pragma once

#include <QString>
#include <QStringList>

/// Where a searched word must stand in a name; stored as
/// "Settings"/"Word Position".
enum class WordPosition
{
    AtStart = 0,
    AtEnd = 1,
    InTheMiddle = 2,
    Anywhere = 3,
    AtStartOrEnd = 4,
};

/// The choice texts, in the order of the values.
inline QStringList WordPositionTexts()
{
    return {QStringLiteral("Word At Start"), QStringLiteral("Word At End"),
            QStringLiteral("Word in The Middle"), QStringLiteral("Word Anywhere"),
            QStringLiteral("Word At Start or At End")};
}
