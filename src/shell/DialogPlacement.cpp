#include "shell/DialogPlacement.h"

#include "uikit/WindowPlacement.h"

namespace {

// The project dialogs keep their placement under this value name.
const QString kPlacement = QStringLiteral("Placement");

} // namespace

void RestoreDialogPlacement(QWidget& dialog, const QString& key)
{
    RestoreWindowPlacement(dialog, key, kPlacement);
}

void SaveDialogPlacement(const QWidget& dialog, const QString& key)
{
    SaveWindowPlacement(dialog, key, kPlacement);
}
