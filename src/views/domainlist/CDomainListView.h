#pragma once

#include "domaindata/CKestravaDoc.h"
#include "domaindata/ViewUpdateHint.h"
#include "uikit/list/CXTListViewEx.h"
#include "uikit/list/ListColourRecord.h"
#include "views/domainlist/KeptSelection.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <optional>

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
    /// The domain list's own column dialog for the view on show.
    void ShowSetupColumnsDialog() override;
    void OnRowSelected(int row) override;
    void OnSelectionChanged() override;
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

    // The list's own commands.
    bool OnCommand(int commandId) override;
    std::optional<bool> IsCommandEnabled(int commandId) override;
    int CopyAllRows(const QString& copySpec) override;
    int CopySelectedRows(const QString& copySpec) override;
    int ExportRowsToCsv(const QString& copySpec, bool allRows) override;
    /// Offers the shown columns only: the copy reads the list's cells, so a
    /// column the view does not show would come out empty.
    bool SelectColumnsToCopy(QString& copySpec) override;
    /// Appends the rows' texts in the spec's columns to `out` (every field
    /// quoted as CSV needs, line feeds in cells replaced as the export
    /// setting says). Nothing without a document, spec or "Domain" column.
    /// Returns the rows it set out to write.
    int BuildRowsText(QString& out, const QString& progressCaption, const QString& copySpec,
                      bool allRows, const QString& separator);
    int CopyRowsToClipboard(const QString& copySpec, bool allRows, const QString& separator);
    int ExportDomainNames(bool allRows);
    int ExportRawWhoisXml(bool allRows);
    /// Not offered by any menu: the zone texts that zone lookups store.
    int ExportZoneXml(bool allRows);
    /// Asks, then deletes the selected domains in one pass; the number deleted.
    int DeleteSelectedDomains();
    void OpenCustomUrl();
    /// Parses the stored registry (1) or registrar (2) text of the selected
    /// rows again; write-protected rows keep their fields. The rows parsed.
    int ReparseSelectedWhois(int kind);
    void EditRegistrarAlias();
    /// Selects the row the pattern finds in the column and scrolls to it.
    bool FindAndSelect(int column, const QString& pattern);
    int FindNextMatch(int column, const QString& pattern);

    const ListColourRecord& availableColours() const { return m_available; }
    const ListColourRecord& expiryColours() const { return m_expiry; }
    const ListColourRecord& oddColours() const { return m_odd; }
    const ListColourRecord& evenColours() const { return m_even; }

protected:
    void paintEvent(QPaintEvent* event) override;
    /// The Delete key asks the frame to delete the selected domains.
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// The row's state, worked out once per paint.
    int rowState(int row);
    void afterSort();
    void rememberSelection();
    /// Drops the selection and the domains kept selected, without telling
    /// the document: the project they belonged to is gone.
    void forgetSelection();
    /// After the shown rows were re-ordered, filtered or deleted: selects
    /// again the remembered domains that are still shown.
    void followSelectedDomains();
    void clearSortIndicator();
    std::vector<RowRange> rowsToVisit(bool allRows, int& count) const;
    int exportXml(bool allRows, const QString& caption, const QString& title,
                  const QString& element, const std::function<QString(const QString&)>& text);
    bool canEditRegistrarAlias();
    /// Reads the text of a column by row; the "Domain" column straight from the table.
    std::function<QString(int)> columnTextReader(int column);
    int findNextMatch(const QString& pattern, const std::function<QString(int)>& text);

    QPointer<CKestravaDoc> m_document;
    QHash<int, int> m_stateCache;
    bool m_sendingUpdate = false;
    KeptSelection m_keptSelection;
    bool m_followingRows = false;
    ListColourRecord m_available{0xE0FFE0, 0};
    ListColourRecord m_expiry{0xEBEBFF, 0};
    ListColourRecord m_odd{0xFFF8F1, 0};
    ListColourRecord m_even{0xFFFFFF, 0};
};
