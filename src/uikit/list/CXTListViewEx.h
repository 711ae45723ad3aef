#pragma once

#include "uikit/list/OwnerDataListBase.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class ListPrintHelper;
class QMenu;
class QPainter;
class QPrinter;

/// The base of every list-shaped view: an owner-data report list whose rows
/// the derived view answers cell by cell. It keeps the column spec, colours
/// and font in its profile section, offers the common list commands, sorts
/// through SortByColumn on a heading click and remembers the row that was
/// last the only one selected.
///
/// Whoever creates the view calls OnCreate once it is constructed, then
/// OnInitialUpdate once the derived view has set its row count.
/// Lists of up to this many rows are copied without a progress window.
inline constexpr int kRowsWithoutProgress = 100;

class CXTListViewEx : public OwnerDataListBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CXTListViewEx)

public:
    explicit CXTListViewEx(QWidget* parent = nullptr);
    ~CXTListViewEx() override;

    /// Sets up the header, theme, columns, colours and font.
    bool OnCreate();

    QString GetSectionName() const { return m_section; }
    QString GetColorSectionName() const { return m_colorSection; }
    QString GetAvailableColumns() const { return m_availableColumns; }
    QString GetDefaultColumns() const { return m_defaultColumns; }
    void SetAvailableColumns(const QString& spec) { m_availableColumns = spec; }
    void SetDefaultColumns(const QString& spec) { m_defaultColumns = spec; }

    void setMenuResource(int resourceId) { m_menuResource = resourceId; }
    int menuResource() const { return m_menuResource; }
    void setColorsFixed(bool fixed) { m_colorsFixed = fixed; }
    bool colorsFixed() const { return m_colorsFixed; }

    /// Replaces the columns with a spec. Without a spec the saved one is used,
    /// else the default spec; then false (nothing changed) when the view has
    /// no section.
    bool ApplyColumnLayout(const std::optional<QString>& spec = std::nullopt);
    QString GetColumnLayout(bool withWidths) const;
    /// The section's "Columns", defaulting to `defaultSpec` or, when that is
    /// empty, to the view's default spec.
    QString GetSavedColumnLayout(const QString& defaultSpec = QString()) const;

    /// The row when exactly one row is selected, else -1.
    int GetSingleSelection() const;
    bool GetSelectedCellText(const QString& caption, QString& text);
    /// The first row whose cell in the column equals the text in any letter
    /// case; -1 when none does.
    int FindRowByText(int column, const QString& text);

    int SelectAll();
    int UnselectAll();
    int InvertSelection();
    /// Makes the row the only selected one and scrolls it into view; true
    /// when it was not selected before.
    bool SelectOnly(int row);
    void RedrawVisibleRows();

    int GetSelectedDomains(QStringList& domains);
    int GetAllDomains(QStringList& domains);
    QString GetSelectedKeyword();
    int SelectRowsByWordCount(int number, int mode);
    int SelectRowsByWords(const QStringList& words, int mode);

    /// The context menu as it would be shown: the view's menu resource, then
    /// "Colors && Fonts..." and "Setup Columns..." as they apply.
    virtual std::unique_ptr<QMenu> BuildContextMenu();

    /// Runs a list command; false when the id is not a list command.
    virtual bool OnCommand(int commandId);
    /// Whether a list command is enabled; nullopt when the id is not one.
    virtual std::optional<bool> IsCommandEnabled(int commandId);

    virtual void SetProfileSection(const QString& name);
    virtual void SetupColumns();
    virtual void OnInitialUpdate();
    virtual void OnUpdate();
    virtual void OnRowSelected(int row);
    virtual void OnSelectionChanged();
    void ShowContextMenu(const QPoint& clientPos) override;
    virtual bool HasSpecialRows();
    virtual void SaveColumnLayout();
    virtual void FormatCellText(const QString& caption, QString& text);
    /// Appends the text of all rows, or of the selected rows, in the columns
    /// the spec names: fields joined by ",", quoted when the spec names two
    /// columns or more, each line ended by CR LF. From
    /// 101 rows on a progress window shows the caption and can cancel; the
    /// rows done by then stay in `out`. Returns 0 for a spec without items,
    /// else the rows it set out to write.
    int CopyRowsAsText(QString& out, const QString& progressCaption, const QString& copySpec,
                       bool allRows);
    virtual int CopyAllRows(const QString& copySpec);
    virtual int CopySelectedRows(const QString& copySpec);
    virtual int ExportRowsToCsv(const QString& copySpec, bool allRows);
    /// Prints the list on the printer of the print setup, after the print
    /// dialog when asked; an empty list prints nothing.
    virtual void PrintList(bool showPrintDialog);
    /// The print preview; "Command failed." when it cannot start (an empty list).
    virtual void PrintPreview();
    /// The title printed at the top of each page; the base has none.
    virtual QString GetDocumentTitle() const;
    /// The steps of a print job, as PrintList and PrintPreview run them:
    /// prepare (false: nothing to print), begin (title and the date and
    /// time as footer), one call per page, end.
    bool OnPreparePrinting(const QPrinter& printer);
    void OnBeginPrinting(const QPrinter& printer);
    void OnPrint(QPainter& painter, int page);
    void OnEndPrinting();
    ListPrintHelper& printHelper() { return *m_print; }
    virtual void ShowColorsDialog(bool specialRows);
    virtual void LoadColorsAndFont(bool redraw);
    virtual void ShowSetupColumnsDialog();
    virtual bool SelectColumnsToCopy(QString& copySpec);
    /// Orders the rows by a column; the base orders nothing and refreshes.
    virtual bool SortByColumn(int column, bool ascending);

protected:
    void SetColorSectionName(const QString& section) { m_colorSection = section; }
    void onHeaderSort(int column, bool ascending, bool fromMenu) override;
    void onRowsSelectionChanged(const QItemSelection& selected,
                                const QItemSelection& deselected) override;
    void keyboardSearch(const QString& search) override;

private:
    void OnSetupColumns();
    int copyRowsToClipboard(const QString& copySpec, bool allRows);
    void openSelectedAddress();
    bool hasAddressText();
    void searchWeb(int engineCommand);
    void selectRowsWhere(const std::function<bool(const QString&)>& matches);

    QString m_section;
    QString m_availableColumns;
    QString m_defaultColumns;
    bool m_notificationsSuppressed = false;
    bool m_colorsFixed = false;
    int m_menuResource = 0;
    QString m_colorSection;
    std::unique_ptr<ListPrintHelper> m_print;
};
