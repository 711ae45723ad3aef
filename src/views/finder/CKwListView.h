#pragma once

#include "domaindata/ViewUpdateHint.h"
#include "uikit/keywordtools/CStringListView.h"

#include <QPointer>

class CKestravaDoc;
class CUndoStringArray;

/// A keyword list view over one of the project document's five keyword
/// lists, "My Keyword List-A" to "My Keyword List-E": the view's profile
/// section names the list. Every change marks the document modified and
/// takes an undo snapshot; entries can be copied into another of the lists.
class CKwListView final : public CStringListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CKwListView)

public:
    static constexpr int kListCount = 5;
    /// "My Keyword List-A" .. "My Keyword List-E".
    static QStringList ListNames();

    explicit CKwListView(QWidget* parent = nullptr);
    ~CKwListView() override;

    /// Attaches the document whose updates the view follows (null detaches).
    void SetDocument(CKestravaDoc* document);
    CKestravaDoc* GetDocument() const { return m_document; }
    using CStringListView::OnUpdate;
    /// Reloads the list when the whole document changed.
    void OnUpdate(ViewUpdateHint hint, qint64 number);

    /// The view became (or stopped being) the active one.
    void OnActivateView(bool activate);
    int ApplyTheme() override;
    void SetupColumns() override;
    QStringList* GetStringArrayAt(int index) override;
    QStringList* GetStringArray() override;
    void OnListChanged(bool pushUndo) override;
    /// Window and window-text colours for rows 0, 2, 4 ..., menu and
    /// menu-text colours for the others.
    void LoadThemeColors();

    bool OnCommand(int commandId) override;
    std::optional<bool> IsCommandEnabled(int commandId) override;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    CUndoStringArray* keywordList(int index);
    /// Lets the user choose one of `names` and appends `entries` to it.
    void exportToList(const QStringList& names, const QStringList& entries);
    void undo();

    QPointer<CKestravaDoc> m_document;
};
