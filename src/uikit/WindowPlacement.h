#pragma once

#include <QString>

class QWidget;

/// Restores a resizable dialog's size and place from the `value` (by default
/// "WindowPlacement") of its profile section; a missing or damaged value
/// leaves the dialog as built.
void RestoreWindowPlacement(QWidget& window, const QString& section,
                            const QString& value = QStringLiteral("WindowPlacement"));
void SaveWindowPlacement(const QWidget& window, const QString& section,
                         const QString& value = QStringLiteral("WindowPlacement"));
