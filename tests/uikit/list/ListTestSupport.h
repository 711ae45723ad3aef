#pragma once

#include "uikit/list/CXTListCtrlEx.h"
#include "uikit/list/CXTListViewEx.h"
#include "uikit/list/ListFrameServices.h"

#include <QList>
#include <QMenu>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

/// A frame double for the lists: records what the lists ask of the frame and
/// answers the dialogs from a script.
class FakeListFrame final : public ListFrameServices
{
public:
    FakeListFrame();
    ~FakeListFrame() override;
    FakeListFrame(const FakeListFrame&) = delete;
    FakeListFrame& operator=(const FakeListFrame&) = delete;

    int controlTheme() const override { return theme; }
    std::unique_ptr<QMenu> loadMenu(int resourceId) override;
    bool showContextMenu(QMenu& menu, const QPoint& globalPos) override;
    void postCommand(int commandId) override { posted.push_back(commandId); }
    void sendCommand(int commandId) override { sent.push_back(commandId); }
    void refreshViews(int hint) override { refreshHints.push_back(hint); }
    QString webSearchUrl(int engineCommand, const QString& keyword, const QString& country,
                         int resultCount) override;
    bool runColorsDialog(const QString& section, bool specialRows) override;
    std::optional<QString> runSetupColumnsDialog(const QString& section, const QString& currentSpec,
                                                 const QString& catalogue, bool copyMode) override;

    int theme = 7;
    bool hasCommandBars = true;
    /// Menu resources the frame knows, each a list of item texts.
    std::vector<std::pair<int, QStringList>> menus;
    /// Item texts of every menu shown, with "-" for separators.
    std::vector<QStringList> shownMenus;
    /// The item a shown menu's user picks (by text); "" picks none.
    QString choose;
    std::vector<int> posted;
    std::vector<int> sent;
    std::vector<int> refreshHints;
    QStringList searches;
    /// Answers of the colours dialog (true = OK) and of the column dialog.
    std::deque<bool> colorsAnswers;
    QStringList colorsDialogs;
    std::deque<std::optional<QString>> columnAnswers;
    QStringList columnDialogs;
    /// Whether each column dialog was asked for in copy mode.
    std::vector<bool> columnDialogCopyModes;

private:
    ListFrameServices* m_before;
};

class CXTHeaderCtrlEx;
class ProfileStore;

/// A text from UTF-8.
QString s(const char* text);
/// The application profile (a TempProfile's while one lives).
ProfileStore& appProfile();
/// The rows a list reports as selected, in row order.
QList<int> selected(const OwnerDataListBase& list);
/// Shows a list and waits until it is on screen.
void showList(QWidget& list, int width = 640, int height = 400);
/// A left click in the middle of a heading.
void clickHeading(CXTHeaderCtrlEx& header, int column);
/// The text of a table cell: the base list's answer in a "#" column, empty
/// outside the table.
QString TableCellText(const std::vector<QStringList>& rows, const QString& caption, int row,
                      int column);

/// Rows "d<i>.example", "r<i>" for i from 0.
std::vector<QStringList> numberedRows(int count);

/// The texts of a menu's items; separators are "-".
QStringList MenuTexts(const QMenu& menu);
/// The action carrying a command id, searched through submenus; null when none.
QAction* FindCommand(const QMenu& menu, int commandId);

/// A list view over a small table of texts, recording the row hooks.
class TableListView final : public CXTListViewEx
{
public:
    explicit TableListView(QWidget* parent = nullptr) : CXTListViewEx(parent) {}
    void setRows(const std::vector<QStringList>& rows);
    QString GetCellText(int row, int column) override;

    void OnRowSelected(int row) override { selectedRows.push_back(row); }

    std::vector<QStringList> rows;
    std::vector<int> selectedRows;
    int cellRequests = 0;
};

/// A list control over a small table of texts.
class TableListCtrl final : public CXTListCtrlEx
{
public:
    explicit TableListCtrl(QWidget* parent = nullptr) : CXTListCtrlEx(parent) {}
    void setRows(const std::vector<QStringList>& rows);
    QString GetCellText(int row, int column) override;
    void OnSelectionChanged() override { ++selectionNotices; }
    bool SortByColumn(int column, bool ascending) override;

    std::vector<QStringList> rows;
    int selectionNotices = 0;
    std::vector<std::pair<int, bool>> sorts;
};
