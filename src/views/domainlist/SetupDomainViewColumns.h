#pragma once

#include <QString>

#include <optional>

class QWidget;

/// The chosen columns of a column view, after the column setup dialog.
struct DomainColumnChoice
{
    QString spec;
    bool autoFit = false;
};

/// Runs the column setup dialog for the view `section` starting from
/// `current`; an empty answer ("Reset to Defaults") becomes the view's
/// default columns. Nothing on Cancel.
std::optional<DomainColumnChoice> ChooseDomainViewColumns(const QString& section,
                                                          const QString& current,
                                                          const QString& offered, QWidget* parent);

/// The column setup of a view that need not be on show: reads and writes
/// the "Columns" of the view's profile section; the list is not touched.
/// True when something was written.
bool SetupDomainViewColumns(const QString& section, QWidget* parent = nullptr);
