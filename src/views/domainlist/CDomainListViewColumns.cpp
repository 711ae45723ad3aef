/*
 * Runs the column dialog for the view on show, applies and saves the layout only if it changed,
 * and queues a column fit when asked.
 */
#include "views/domainlist/CDomainListView.h"

#include "views/domainlist/SetupDomainViewColumns.h"

namespace {

// Must stay equal to FitColumns in CDomainListViewCommands.cpp.
constexpr int kFitColumnsCommand = 32861;

} // namespace

void CDomainListView::ShowSetupColumnsDialog()
{
    const std::optional<DomainColumnChoice> choice = ChooseDomainViewColumns(
        GetSectionName(), GetColumnLayout(true), GetAvailableColumns(), this);
    if (!choice)
        return;
    if (choice->spec != GetColumnLayout(true)) {
        ApplyColumnLayout(choice->spec);
        SaveColumnLayout();
    }
    if (choice->autoFit)
        QMetaObject::invokeMethod(
            this, [this] { OnCommand(kFitColumnsCommand); }, Qt::QueuedConnection);
}
