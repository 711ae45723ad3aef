/*
 * Gives settings dialogs a common grid appearance and layout.
 */
#include "views/settings/SetupDialogGrid.h"

#include "uikit/propertygrid/CXTPPropertyGridEx.h"

#include <QDialog>
#include <QVBoxLayout>

void ApplySetupGridLook(CXTPPropertyGridEx& grid, int theme, double divider)
{
    grid.ShowHelp(true);
    grid.SetTheme(theme);
    grid.SetBorderStyle(1);
    grid.SetViewDivider(divider);
}

void LayOutSetupGridDialog(QDialog& dialog, CXTPPropertyGridEx* grid, QLayout* buttons)
{
    // Passing the dialog installs the layout on it, so the grid also becomes the dialog's child.
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
}
