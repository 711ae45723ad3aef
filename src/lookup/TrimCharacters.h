#pragma once

#include <QString>
#include <QStringView>

/// The text without any of `characters` at its start and at its end.
QString TrimCharacters(const QString& text, QStringView characters);
