#pragma once

#include "domaindata/CKestravaDoc.h"
#include "domaindata/ViewUpdateHint.h"
#include "uikit/CXTListViewEx.h"
#include "uikit/ListColourRecord.h"

#include <QHash>
#include <QPointer>

class CKestravaDoc;

/// The main list of the program: the domains of the open project that the
/// current group filter lets through, one row per domain, in one of seven
/// column views. Every cell, state image and row colour is asked of the
/// document when the row is painted; the list holds no domain data.
class CDomainListView : public CXTListViewEx
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDomainListView)

public:
    static constexpr int kSelectedImageOffset = 20;
    static constexpr int kSelectedNoStateImage = 19;
    static QString MultipleSelectedText()
    {
        return QStringLiteral("Multiple domains are selected.");
    }

    explicit CDomainListView(QWidget* parent = nullptr);
    ~CDomainListView() override;

    /// Attaches the document whose updates the view follows (null detaches).
    void SetDocument(CKestravaDoc* document);
    CKestravaDoc* GetDocument() const { return m_document; }

    void OnInitialUpdate() override;
    using CXTListViewEx::OnUpdate;
    /// A document update: 0 resets the rows, 1 redraws one row, 3 redraws
    /// the visible rows. A full update the view sent itself is skipped.
    void OnUpdate(ViewUpdateHint hint, qint64 number);
    /// Loads one of the column views by name (section of its "Columns").
    void SetProfileSection(const QString& name) override;
    int ApplyTheme() override;
    void SetupColumns() override;
    void OnRowSelected(int row) override;
    QString GetCellText(int row, int column) override;
    int GetCellImage(int row, int column) override;
    /// The state picture's tip says why the row's last lookup failed.
    QString labelTipText(const QModelIndex& index) override;
    const ListColourRecord* GetRowColors(int row) override;
    void LoadColorsAndFont(bool redraw) override;
    bool SortByColumn(int column, bool ascending) override;
    /// The project's title, printed at the top of each page.
    QString GetDocumentTitle() const override;

    /// Reads the row colours of section "Colors".
    void LoadRowColors(bool redraw);
    /// Switches to the column view of a view command id.
    void SelectView(int commandId);
    /// Sorts again by the remembered column; false when none or it is not
    /// shown (the table is still sorted by it then).
    bool RestoreSortSettings();
    void OfferAllColumns();

    const ListColourRecord& availableColours() const { return m_available; }
    const ListColourRecord& expiryColours() const { return m_expiry; }
    const ListColourRecord& oddColours() const { return m_odd; }
    const ListColourRecord& evenColours() const { return m_even; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The row's state, worked out once per paint.
    int rowState(int row);
    void afterSort();
    void clearSortIndicator();

    QPointer<CKestravaDoc> m_document;
    QHash<int, int> m_stateCache;
    bool m_sendingUpdate = false;
    ListColourRecord m_available{0xE0FFE0, 0};
    ListColourRecord m_expiry{0xEBEBFF, 0};
    ListColourRecord m_odd{0xFFF8F1, 0};
    ListColourRecord m_even{0xFFFFFF, 0};
};
