#pragma once

#include <QString>

class QWidget;

/// Restores a dialog's size and place saved under its key, and saves them.
void RestoreDialogPlacement(QWidget& dialog, const QString& key);
void SaveDialogPlacement(const QWidget& dialog, const QString& key);
