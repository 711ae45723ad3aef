/*
 * Shows one keyword list of the project document, chosen by the view's profile section name.
 * keywordList() hands out the document's own array rather than a copy, so an edit made through
 * GetStringArray() changes the document itself. OnListChanged() then marks the document modified,
 * updates the views and, when asked, takes an undo snapshot. Export and undo change the arrays
 * directly and end with the same modified flag and whole update, which comes back to this view
 * through OnUpdate() and reloads its rows.
 */
#include "views/finder/CKwListView.h"

#include "domaindata/CKestravaDoc.h"
#include "domaindata/CUndoStringArray.h"
#include "uikit/CMenuListDlg.h"
#include "uikit/keywordtools/KeywordToolCommand.h"
#include "uikit/list/CXTHeaderCtrlEx.h"
#include "views/CXTPHeaderCtrlThemeContent.h"
#include "views/FollowDocumentUpdates.h"

#include <QApplication>
#include <QPalette>

namespace {

using K = KeywordToolCommand;

} // namespace

QStringList CKwListView::ListNames()
{
    QStringList names;
    // The end is exclusive: 'A' + 5 is 'F', so the names run from A to E.
    for (char letter = 'A'; letter < 'A' + kListCount; ++letter)
        names << QStringLiteral("My Keyword List-") + QLatin1Char(letter);
    return names;
}

CKwListView::CKwListView(QWidget* parent) : CStringListView(parent)
{
    // The rows take the theme's colours, not a section's.
    setColorsFixed(true);
    // The section name is also the key of the list in the document, so a new view stands on "My
    // Keyword List-A" until another section is set.
    SetProfileSection(ListNames().front());
}

CKwListView::~CKwListView() = default;

void CKwListView::SetDocument(CKestravaDoc* document)
{
    FollowDocumentUpdates(this, m_document, document);
}

void CKwListView::OnUpdate(ViewUpdateHint hint, qint64)
{
    // The keyword lists change only when the whole project does.
    if (hint == ViewUpdateHint::All)
        OnUpdate();
}

void CKwListView::OnActivateView(bool activate)
{
    // The whole-document hint is the one OnUpdate() answers with a reload. Losing the activation
    // does nothing.
    if (activate && m_document)
        m_document->UpdateAllViews(ViewUpdateHint::All);
}

void CKwListView::focusInEvent(QFocusEvent* event)
{
    OnActivateView(true);
    CStringListView::focusInEvent(event);
}

int CKwListView::ApplyTheme()
{
    LoadThemeColors();
    return 0;
}

void CKwListView::LoadThemeColors()
{
    const QPalette window = QApplication::palette();
    const QPalette menu = QApplication::palette("QMenu");
    colours().odd.set(ColorrefFromColor(window.color(QPalette::Base)),
                      ColorrefFromColor(window.color(QPalette::Text)));
    colours().even.set(ColorrefFromColor(menu.color(QPalette::Window)),
                       ColorrefFromColor(menu.color(QPalette::WindowText)));
    RedrawVisibleRows();
}

void CKwListView::SetupColumns()
{
    headerCtrl().setThemeContent(std::make_unique<CXTPHeaderCtrlThemeContent>());
    CStringListView::SetupColumns();
}

CUndoStringArray* CKwListView::keywordList(int index)
{
    if (!m_document)
        return nullptr;
    // Index -1 means the list the section names; 0 to 4 count from A to E, so 2 is "My Keyword
    // List-C". Callers must expect null for other indexes and while no document is attached.
    if (index == -1)
        return &m_document->GetKeywordList(GetSectionName());
    if (index < 0 || index >= kListCount)
        return nullptr;
    return &m_document->GetKeywordList(ListNames().at(index));
}

QStringList* CKwListView::GetStringArrayAt(int index)
{
    return keywordList(index);
}

QStringList* CKwListView::GetStringArray()
{
    return GetStringArrayAt(-1);
}

void CKwListView::OnListChanged(bool pushUndo)
{
    if (!m_document)
        return;
    m_document->SetModifiedFlag();
    m_document->UpdateAllViews(ViewUpdateHint::All);
    // The snapshot is taken after the change, so it holds the new state of the list.
    if (pushUndo)
        keywordList(-1)->PushUndo();
}

bool CKwListView::OnCommand(int commandId)
{
    switch (K(commandId)) {
    case K::ExportAllToList:
        if (const QStringList* list = GetStringArray())
            exportToList(ListNames(), *list);
        return true;
    case K::ExportSelectedToList: {
        QStringList names = ListNames();
        // The view's own list is left out. In the view of list B the choices are A, C, D and E,
        // and the dialog's selection counts in this shorter list, so the same list must go to
        // exportToList().
        names.removeIf([this](const QString& name) {
            return name.compare(GetSectionName(), Qt::CaseInsensitive) == 0;
        });
        exportToList(names, selectedEntries());
        return true;
    }
    case K::EditUndo:
        undo();
        return true;
    default:
        return CStringListView::OnCommand(commandId);
    }
}

std::optional<bool> CKwListView::IsCommandEnabled(int commandId)
{
    const CUndoStringArray* list = keywordList(-1);
    switch (K(commandId)) {
    case K::ExportAllToList:
        return list && !list->isEmpty();
    case K::ExportSelectedToList:
        return list && !list->isEmpty() && GetSelectedCount() > 0;
    case K::EditUndo:
        // The newest snapshot holds the state after the latest recorded change, so going back
        // needs an older one beneath it.
        return list && list->snapshotCount() >= 2;
    default:
        return CStringListView::IsCommandEnabled(commandId);
    }
}

void CKwListView::exportToList(const QStringList& names, const QStringList& entries)
{
    CMenuListDlg dialog(this);
    dialog.names = names;
    dialog.prompt = QStringLiteral("Please select the list to copy to.");
    dialog.caption = QStringLiteral("Export to another list");
    // The document can go away while the dialog is open; the QPointer is then null. This test must
    // come before `entries` is used, because for a full export it refers to the document's own
    // array.
    if (dialog.DoModal() != QDialog::Accepted || !m_document || dialog.selection < 0 ||
        dialog.selection >= names.size())
        return;
    CUndoStringArray* target = &m_document->GetKeywordList(names.at(dialog.selection));
    const CUndoStringArray* source = keywordList(-1);
    // A full export offers the view's own list too. Choosing it ends here, before the list would
    // be appended to itself.
    if (!source || target == source)
        return;
    target->append(entries);
    target->PushUndo();
    m_document->SetModifiedFlag();
    // A view of the target list follows.
    m_document->UpdateAllViews(ViewUpdateHint::All);
}

void CKwListView::undo()
{
    CUndoStringArray* list = keywordList(-1);
    if (!list || !list->Undo() || !m_document)
        return;
    m_document->SetModifiedFlag();
    m_document->UpdateAllViews(ViewUpdateHint::All);
}
