/*
 * Connects the column setup dialog with the view table and the stored profile. One function runs
 * the dialog on texts given by the caller and stores nothing; the other wraps it, reading the
 * view's columns beforehand and writing the answer afterwards.
 */
#include "views/domainlist/SetupDomainViewColumns.h"

#include "platform/RegistryProfile.h"
#include "views/domainlist/CSetupDomainColumnsDlg.h"
#include "views/domainlist/DomainViewTable.h"

std::optional<DomainColumnChoice> ChooseDomainViewColumns(const QString& section,
                                                          const QString& current,
                                                          const QString& offered, QWidget* parent)
{
    CSetupDomainColumnsDlg dialog(parent);
    // The texts must be set before DoModal, as the dialog builds its grid and order list from
    // them.
    dialog.displayGroupName = section;
    dialog.columnText = current;
    dialog.offeredColumnsText = offered;
    if (dialog.DoModal() != QDialog::Accepted)
        return std::nullopt;
    DomainColumnChoice choice{dialog.columnText, dialog.autoFit};
    // An empty spec is replaced by the defaults here, so callers get real columns. A section that
    // is not in the view table keeps the empty spec.
    if (choice.spec.isEmpty()) {
        const int view = FindDomainView(section);
        if (view >= 0)
            choice.spec = QString::fromUtf16(DomainViewTable()[size_t(view)].defaultColumns);
    }
    return choice;
}

bool SetupDomainViewColumns(const QString& section, QWidget* parent)
{
    const QString columnsKey = QStringLiteral("Columns");
    // A view never set up shows its default columns; the dialog starts from them.
    const int view = FindDomainView(section);
    const QString defaults =
        view >= 0 ? QString::fromUtf16(DomainViewTable()[size_t(view)].defaultColumns) : QString();
    const std::optional<DomainColumnChoice> choice =
        ChooseDomainViewColumns(section, GetProfileString(section, columnsKey, defaults),
                                GetDomainColumnCatalogSpec(), parent);
    if (!choice)
        return false;
    // After a reset this stores the default columns written out in full, not an empty value. Only
    // the spec is saved; the auto-fit choice is not.
    return WriteProfileString(section, columnsKey, choice->spec);
}
