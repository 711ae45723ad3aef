#pragma once

#include "uikit/list/CXTListViewEx.h"

#include <QStringList>

#include <functional>
#include <memory>

class QMenu;

/// A list view for editing a list of keyword phrases that a derived view
/// supplies: two columns ("#" and the keyword) and the keyword tools, which
/// add, import, clean, filter, select, transform, multiply, sort, export and
/// copy the entries. Every operation asks GetStringArray for the current
/// list and does nothing without one; after a change the view calls
/// OnListChanged, with an undo snapshot asked for unless it only sorted.
class CStringListView : public CXTListViewEx
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CStringListView)

public:
    explicit CStringListView(QWidget* parent = nullptr);
    ~CStringListView() override;

    /// The list at an index (-1 the current one); the base has none.
    virtual QStringList* GetStringArrayAt(int index);
    virtual QStringList* GetStringArray();
    /// The list changed; `pushUndo` asks for an undo snapshot.
    virtual void OnListChanged(bool pushUndo);
    virtual QString GetKeywordHeading();

    void SetupColumns() override;
    QString GetCellText(int row, int column) override;
    void OnInitialUpdate() override;
    /// Follows the list: redraws when the row count still fits, else sets it.
    void OnUpdate() override;
    /// Column 0 orders by word count, 1 alphabetically without regard to
    /// case, 2 by length. False without a list.
    bool SortByColumn(int column, bool ascending) override;

    bool OnCommand(int commandId) override;
    std::optional<bool> IsCommandEnabled(int commandId) override;
    /// The keyword menu, each item enabled as its command is.
    std::unique_ptr<QMenu> BuildContextMenu() override;

protected:
    /// The entries of the selected rows, in row order.
    QStringList selectedEntries();
    /// Reports a change: OnListChanged, then the row count follows the list.
    void listChanged(bool pushUndo);
    /// False, after telling the user, when a tool would leave more entries
    /// than a list holds.
    static bool fitsInList(quint64 resultCount);

private:
    enum class Needs
    {
        List,
        Rows,
        Selection,
        ClipboardText,
    };
    struct Command
    {
        int id;
        Needs needs;
        std::function<void(CStringListView&, QStringList&)> run;
    };
    static const std::vector<Command>& commandTable();
    static const Command* findCommand(int commandId);

    void addLines(QStringList& list, const QString& text);
    void deleteSelected(QStringList& list);
    void deleteAll(QStringList& list);
    void removeDuplicates(QStringList& list);
    void deleteByWordCount(QStringList& list, int fixedComparison);
    void deleteContaining(QStringList& list, int position);
    void cleanSubstrings(QStringList& list, int position);
    void removeCharacters(QStringList& list, int position);
    void collapseRepeatedCharacters(QStringList& list);
    void findAndReplace(QStringList& list, bool addCopies);
    void misspell(QStringList& list);
    void recombine(QStringList& list);
    void addMatchCopies(QStringList& list, int kind);
    void appendWords(QStringList& list, int positionMode, bool replace);
    void selectByWordCount(int fixedComparison);
    void selectByWords(int position);
    void exportEntries(const QStringList& entries, const QString& separator);
    void copyJoined(const QStringList& entries, const QString& separator);
    /// Runs a tool that changes the list in place and reports the change.
    void runTool(QStringList& list, const std::function<void(QStringList&)>& tool);
};
