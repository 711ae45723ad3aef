#pragma once

#include "views/panes/PaneList.h"

#include <functional>

class CKestravaDoc;

/// The domain pad pane: the open project's scratch list of domain names,
/// with its commands (delete, open in browser).
class CDomainPadList final : public PaneList
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDomainPadList)

public:
    static constexpr int kControlId = 32773;
    static constexpr int kMenuResource = 156;
    /// `document` gives the open project; null when none is open.
    explicit CDomainPadList(std::function<CKestravaDoc*()> document, QWidget* parent = nullptr);

    /// Removes the selected names from the pad; no confirmation.
    void DeleteSelected();
    /// Opens the single selected name as a web address.
    void OpenInBrowser();
    /// The address OpenInBrowser opens for a pad entry.
    static QString BrowserAddress(const QString& entry);

protected:
    QString rowText(int row) override;

private:
    std::function<CKestravaDoc*()> m_document;
};
