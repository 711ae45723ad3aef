#pragma once

#include "uikit/CMultiTabView.h"

#include <QPointer>

class CDomainPropertyView;
class CKestravaDoc;
class CRawWhoisDataView;
class QLabel;

/// The detail area under the domain list: tabs with the selected domain's
/// raw registry reply, its raw registrar reply and its fields in an
/// editable grid, over an optional status line about the domain's lookups.
class CKestravaView final : public CMultiTabView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CKestravaView)

public:
    explicit CKestravaView(CKestravaDoc* document, QWidget* parent = nullptr);
    ~CKestravaView() override;

    CRawWhoisDataView* registryPage() const { return m_registry; }
    CRawWhoisDataView* registrarPage() const { return m_registrar; }
    CDomainPropertyView* detailsPage() const { return m_details; }

    /// Shows a line of plain text above the pages (about the selected
    /// domain's last lookup); an empty text hides it.
    void setStatusLine(const QString& text);
    QString statusLine() const;

    /// The tabs keep the look they were created with.
    void ApplyTheme() override;

protected:
    int CreateTabs() override;

private:
    QPointer<CKestravaDoc> m_document;
    QLabel* m_status;
    CRawWhoisDataView* m_registry = nullptr;
    CRawWhoisDataView* m_registrar = nullptr;
    CDomainPropertyView* m_details = nullptr;
};
