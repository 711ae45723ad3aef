/*
 * Shows the document's domain rows in their current order, with the columns and colours of the
 * chosen view, and reports the row selection to the document as its selected domain. Cells are
 * fetched from the document on demand by column caption. Rows move when the document sorts or
 * changes, so the selection is also kept by domain number in m_keptSelection and put back by
 * followSelectedDomains. Two flags break loops: m_followingRows marks selection changes the view
 * makes itself, and m_sendingUpdate marks full updates it sent itself. m_stateCache holds row
 * states by row number and must be cleared whenever rows may have moved.
 */
#include "views/domainlist/CDomainListView.h"
#include "platform/RegistryProfile.h"
#include "views/FollowDocumentUpdates.h"

#include "domaindata/CKestravaDoc.h"
#include "domaindata/DomainRowDisplay.h"
#include "domaindata/DomainTableColumns.h"
#include "foundation/TextHelpers.h"
#include "lookup/TrimCharacters.h"
#include "platform/ProfileStore.h"
#include "shell/CTarnwickFrame.h"
#include "uikit/list/CXTHeaderCtrlEx.h"
#include "uikit/list/ListFontSettings.h"
#include "views/CXTPHeaderCtrlThemeContent.h"
#include "views/domainlist/DomainListColorDefaults.h"
#include "views/domainlist/DomainStateImages.h"
#include "views/domainlist/DomainViewTable.h"

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QPalette>

namespace {

const QString kDomainListViewColors = QStringLiteral("Colors");
const QString kColumns = QStringLiteral("Columns");
constexpr int kDomainListViewDefaultViewId = 32800;
constexpr int kDomainListViewContextMenu = 145;
constexpr int kDoubleClickCommand = 32936;

QString defaultSpec()
{
    return QStringLiteral("#:w70f,Domain:w110,Registry Expiry:w110,Registrar Expiry:w110,"
                          "Created On:w90,Last Update:w90,Whois Server:w200,LookedUp:w150f");
}

bool isExpiryState(int state)
{
    return state == 0 || state == 1 || state == 9 || state == 10;
}

bool isAvailableState(int state)
{
    return state == 4 || state == 5;
}

/// Old search-engine columns are renamed and dropped, and the old "#"
/// width is widened; true when the stored spec had to change.
bool MigrateViewColumns(ProfileStore& store, const QString& section)
{
    QString text = store.readString(section, kColumns);
    if (text.isEmpty())
        return false;
    text.replace(QStringLiteral("Live "), QStringLiteral("Bing "));
    // Renaming comes before the test below, so one search catches the old and the new name: "Yahoo
    // Links:w80" becomes "Blekko Links:w80" and is then dropped. "Live" columns become "Bing" ones
    // and stay.
    text.replace(QStringLiteral("Yahoo "), QStringLiteral("Blekko "));
    store.writeString(section, kColumns, text);

    bool changed = false;
    QStringList kept;
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Only the exact old default is widened; a width the user chose, such as "#:w55f", is
        // kept.
        if (item.compare(QStringLiteral("#:w50f"), Qt::CaseInsensitive) == 0) {
            kept.append(QStringLiteral("#:w70f"));
            changed = true;
        } else if (item.contains(QStringLiteral("blekko"), Qt::CaseInsensitive)) {
            changed = true;
        } else {
            kept.append(item);
        }
    }
    if (!changed)
        return false;
    // Trims stray commas and white space off both ends of the joined list.
    store.writeString(section, kColumns, TrimCharacters(kept.join(QLatin1Char(',')), u"\r\n\t ,"));
    return true;
}

} // namespace

CDomainListView::CDomainListView(QWidget* parent) : CXTListViewEx(parent)
{
    setColorsFixed(true);
    SetDefaultColumns(defaultSpec());
    SetAvailableColumns(GetDomainColumnCatalogSpec());
    listModel().setImageList(MakeDomainStateImages());
    // The current row moves after the selection has changed.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Recorded separately because rememberSelection, run on the selection change,
                // still saw the former current row. Moves the view makes itself are ignored.
                if (!m_followingRows && m_document)
                    m_keptSelection.rememberCurrent(current.row(),
                                                    m_document->domainData().viewSids());
            });
}

CDomainListView::~CDomainListView() = default;

void CDomainListView::SetDocument(CKestravaDoc* document)
{
    FollowDocumentUpdates(this, m_document, document);
    if (document)
        connect(document, &CTarnwickDoc::projectReplaced, this, &CDomainListView::forgetSelection);
    // Also runs when the document is set to null, so no selection outlives the document it came
    // from.
    forgetSelection();
}

void CDomainListView::forgetSelection()
{
    // The selected rows and the domains kept selected are the former
    // project's; the next one numbers its domains alike, so neither may
    // carry over to its rows.
    m_keptSelection.clear();
    // Clearing the model signals a selection change; the flag keeps it from being treated as a
    // choice by the user.
    m_followingRows = true;
    selectionModel()->clear();
    m_followingRows = false;
}

void CDomainListView::OnInitialUpdate()
{
    CXTListViewEx::OnInitialUpdate();
    // The rows come first and the columns of the stored view after them; sorting needs both, since
    // it looks for its column in the view.
    OnUpdate(ViewUpdateHint::All, 0);
    SelectView(profileStore().readInt(kSettingsSection, QStringLiteral("Domain View ID"),
                                      kDomainListViewDefaultViewId));
    if (profileStore().readInt(kSettingsSection, QStringLiteral("Remember Sort Settings"), 0) !=
        0) {
        // The row remembered from the last run is a row of the sorted list:
        // this sort leaves the selection on its row number.
        const std::vector<RowRange> selected = selectedRanges();
        RestoreSortSettings();
        if (!selected.empty())
            selectRows(selected, RowSelection::Replace);
    }
    // A project remembers the domain last selected; with no row selected
    // now, neither the caption nor the details may name it.
    if (m_document && GetSelectedCount() == 0 &&
        m_document->SetSelectedDomain(CKestravaDoc::NoDomainSelectedText())) {
        m_sendingUpdate = true;
        m_document->UpdateAllViews(ViewUpdateHint::All);
        m_sendingUpdate = false;
    }
}

void CDomainListView::OnUpdate(ViewUpdateHint hint, qint64 number)
{
    if (!m_document)
        return;
    // Cleared for every hint, because any of them may mean changed states or moved rows.
    m_stateCache.clear();
    switch (hint) {
    case ViewUpdateHint::All:
        // A full update this view sent itself after a selection change
        // would only undo the sort arrow the user just set.
        if (m_sendingUpdate)
            return;
        // The selection model keeps row numbers while the rows under them
        // change; the selection is put back on its domains afterwards.
        m_followingRows = true;
        // Under the flag, rows that vanish with the new count do not overwrite the remembered
        // domains, which the next step still needs.
        SetItemCount(int(m_document->domainData().viewSids().size()));
        m_followingRows = false;
        followSelectedDomains();
        // May send a full update of its own. That one comes back with m_sendingUpdate set and ends
        // at the test above, so the calls do not nest further.
        OnRowSelected(GetSingleSelection());
        clearSortIndicator();
        OfferAllColumns();
        break;
    case ViewUpdateHint::Row:
        // A number outside the present rows is ignored.
        if (number >= 0 && number < GetItemCount())
            listModel().refreshRows(int(number), int(number));
        break;
    // The hint is not matched to a row here, so all visible rows are redrawn.
    case ViewUpdateHint::Domain:
        RedrawVisibleRows();
        break;
    case ViewUpdateHint::FinderEntry:
        break;
    }
}

void CDomainListView::SetProfileSection(const QString& name)
{
    // Choosing the current view again, in whatever case, leaves its columns untouched.
    if (!GetSectionName().isEmpty() && GetSectionName().compare(name, Qt::CaseInsensitive) == 0)
        return;
    if (!m_document)
        return;
    const int view = FindDomainView(name);
    if (view < 0)
        return;
    // Comes before the section is made current and its columns are laid out, so that the layout
    // does not start from outdated names.
    MigrateViewColumns(profileStore(), name);
    CXTListViewEx::SetProfileSection(name);
    SetDefaultColumns(QString::fromUtf16(DomainViewTable()[size_t(view)].defaultColumns));
    OfferAllColumns();
    // Only the columns change: the rows and the selection stay.
    const std::vector<RowRange> selected = selectedRanges();
    const int current = currentIndex().row();
    ApplyColumnLayout();
    m_stateCache.clear();
    SetItemCount(int(m_document->domainData().viewSids().size()));
    if (GetColumnCount() > 0 && !selected.empty()) {
        selectRows(selected, RowSelection::Replace);
        if (current >= 0 && current < GetItemCount())
            selectionModel()->setCurrentIndex(listModel().index(current, 0),
                                              QItemSelectionModel::NoUpdate);
    }
    clearSortIndicator();
}

int CDomainListView::ApplyTheme()
{
    LoadRowColors(true);
    LoadColorsAndFont(true);
    return CXTListViewEx::ApplyTheme();
}

void CDomainListView::SetupColumns()
{
    setMenuResource(kDomainListViewContextMenu);
    setDoubleClickCommand(kDoubleClickCommand);
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    headerCtrl().setThemeContent(std::make_unique<CXTPHeaderCtrlThemeContent>());
}

// Ignores the row it is given and goes by the number of selected rows. One row selects its domain,
// several select the fixed text for multiple domains, and none changes the document only if the
// list is empty.
void CDomainListView::OnRowSelected(int)
{
    if (!m_document)
        return;
    const int count = GetSelectedCount();
    if (count == 1) {
        QString domain;
        if (!GetSelectedCellText(QStringLiteral("Domain"), domain))
            return;
        // The same domain again sends no update. Sorting and refreshing end up here too, and would
        // otherwise make every view redraw for nothing.
        const QString current = m_document->GetSelectedDomain();
        if (!current.isEmpty() && current.compare(domain, Qt::CaseInsensitive) == 0)
            return;
        m_document->SetSelectedDomain(domain);
    } else if (count > 1) {
        m_document->SetSelectedDomain(MultipleSelectedText());
    } else {
        // With rows in the list, an empty selection leaves the document's selected domain as it
        // was; OnInitialUpdate handles the case at start-up itself.
        if (GetItemCount() > 0)
            return;
        m_document->SetSelectedDomain(CKestravaDoc::NoDomainSelectedText());
    }
    // The flag makes this view's own OnUpdate skip the update, while the other views handle it.
    m_sendingUpdate = true;
    m_document->UpdateAllViews(ViewUpdateHint::All);
    m_sendingUpdate = false;
}

void CDomainListView::OnSelectionChanged()
{
    if (m_followingRows)
        return;
    // Remembered before the base class handles the change, so that whatever follows from it finds
    // the new selection already kept.
    rememberSelection();
    CXTListViewEx::OnSelectionChanged();
}

void CDomainListView::rememberSelection()
{
    if (!m_document) {
        m_keptSelection.clear();
        return;
    }
    // Row numbers are turned into domain numbers with the present order, so this must run before
    // the rows move again.
    m_keptSelection.remember(selectedRanges(), currentIndex().row(),
                             m_document->domainData().viewSids());
}

// Moves the selection to the rows where the remembered domains stand now. If domains 5 and 7 were
// selected in rows 0 and 1 and the order is now 9, 7, 5, rows 1 and 2 become selected.
void CDomainListView::followSelectedDomains()
{
    if (!m_document)
        return;
    const std::vector<quint32>& sids = m_document->domainData().viewSids();
    // If the selected rows still hold the remembered domains, the selection is left alone.
    if (m_keptSelection.heldBy(selectedRanges(), sids))
        return;
    int current = -1;
    const std::vector<RowRange> ranges = m_keptSelection.rangesIn(sids, current);
    m_followingRows = true;
    selectRows(ranges, RowSelection::Replace);
    // The current row is set after the ranges and without touching them; -1 means there is no
    // current row to set.
    if (current >= 0)
        selectionModel()->setCurrentIndex(listModel().index(current, 0),
                                          QItemSelectionModel::NoUpdate);
    m_followingRows = false;
    // The changes above were made under the flag and thus not recorded; this records the selection
    // as it now stands.
    rememberSelection();
}

QString CDomainListView::GetCellText(int row, int column)
{
    // Goes by the caption and not by the column number, since the same column can stand elsewhere
    // in another view.
    QString caption;
    if (!m_document || !GetColumnTitle(column, caption))
        return QString();
    QString text;
    m_document->GetCellDisplayText(row, caption, text);
    return text;
}

int CDomainListView::rowState(int row)
{
    const auto found = m_stateCache.constFind(row);
    if (found != m_stateCache.constEnd())
        return *found;
    QString caption;
    // -1 stands for no state and is cached like any other result, so a row without a state is not
    // asked for again either.
    int state = -1;
    if (m_document && GetColumnTitle(0, caption))
        state = m_document->GetRowState(row, caption);
    m_stateCache.insert(row, state);
    return state;
}

int CDomainListView::GetCellImage(int row, int column)
{
    if (!m_document || column != 0 || GetColumnCount() == 0)
        return -1;
    const int state = rowState(row);
    if (!isRowSelected(row))
        return state;
    // Selected rows use a second set of images, kSelectedImageOffset places after the first. A
    // missing state needs its own image: -1 plus the offset would hit the last image before that
    // set.
    return state < 0 ? kSelectedNoStateImage : state + kSelectedImageOffset;
}

QString CDomainListView::labelTipText(const QModelIndex& index)
{
    // Uses the same state as the image, so the failure text appears on the first cell of rows
    // whose last lookup failed.
    if (m_document && index.isValid() && index.column() == 0 &&
        rowState(index.row()) == DomainRowDisplay::LookupFailed) {
        QString failure;
        m_document->GetCellDisplayText(index.row(), DomainTableColumns::LookupFailure, failure);
        return QStringLiteral("Last lookup failed: ") + failure;
    }
    return CXTListViewEx::labelTipText(index);
}

const ListColourRecord* CDomainListView::GetRowColors(int row)
{
    if (!isEnabled())
        return nullptr;
    // State colours are for unselected rows only; a selected row gets the plain row colours here.
    if (!isRowSelected(row)) {
        const int state = rowState(row);
        if (isExpiryState(state))
            return &m_expiry;
        if (isAvailableState(state))
            return &m_available;
    }
    // Rows are named by their place counted from 1: index 0 is the first row and takes the odd
    // colours.
    return row % 2 == 0 ? &m_odd : &m_even;
}

void CDomainListView::LoadColorsAndFont(bool redraw)
{
    LogFont font;
    std::uint32_t textColour = 0;
    LoadFontSettings(profileStore(), font, QStringLiteral("Domain Table Font"), textColour);
    setListFont(FontFromLogFont(font));
    if (redraw)
        RedrawVisibleRows();
}

void CDomainListView::LoadRowColors(bool redraw)
{
    const ProfileStore& store = profileStore();
    // Looks up one colour by its key; the fallback applies while the profile has no value for it.
    const auto colour = [&store](const char16_t* key, Colorref fallback) {
        return Colorref(
            store.readInt(kDomainListViewColors, QString::fromUtf16(key), int(fallback)));
    };
    using namespace DomainListColorDefaults;
    m_available.set(colour(u"Available Domain Row Background",
                           Colorref(ParseRgbColor(QLatin1String(kAvailableRowBackground), 0))),
                    colour(u"Available Domain Row Text", 0));
    m_expiry.set(colour(u"Expiry Highlight Background",
                        Colorref(ParseRgbColor(QLatin1String(kExpiryHighlightBackground), 0))),
                 colour(u"Expiry Highlight Text", 0));
    if (colour(u"Use Custom Domain List Colors", 0) != 0) {
        m_odd.set(colour(u"Odd Domain Row Background", 16775409),
                  colour(u"Odd Domain Row Text", 0));
        m_even.set(colour(u"Even Domain Row Background", 16777215),
                   colour(u"Even Domain Row Text", 0));
    } else {
        // Without custom colours the rows take the palette as it is now, so they follow a new
        // palette only when this is called again.
        const QPalette palette = QGuiApplication::palette();
        m_odd.set(ColorrefFromColor(palette.color(QPalette::Base)),
                  ColorrefFromColor(palette.color(QPalette::Text)));
        m_even.set(ColorrefFromColor(palette.color(QPalette::AlternateBase)),
                   ColorrefFromColor(palette.color(QPalette::Text)));
    }
    if (redraw)
        RedrawVisibleRows();
}

void CDomainListView::SelectView(int commandId)
{
    const QString name = GetDomainViewName(commandId);
    if (name.isEmpty())
        return;
    // The order matters: the layout is saved while the old section is still current, otherwise the
    // old view's columns would be stored under the new view. The id is written last, and an
    // unknown command returns before anything is saved.
    SaveColumnLayout();
    SetProfileSection(name);
    LoadColorsAndFont(true);
    profileStore().writeInt(kSettingsSection, QStringLiteral("Domain View ID"), commandId);
}

bool CDomainListView::SortByColumn(int column, bool ascending)
{
    if (!m_document)
        return false;
    // A locked direction overrides the one asked for. If the lock is "asc", a click for descending
    // order sorts ascending, and the header and the stored setting show ascending too.
    const QString lock =
        profileStore().readString(kSettingsSection, QStringLiteral("Lock Column Sort"));
    if (lock.compare(QStringLiteral("asc"), Qt::CaseInsensitive) == 0)
        ascending = true;
    else if (lock.compare(QStringLiteral("desc"), Qt::CaseInsensitive) == 0)
        ascending = false;
    headerCtrl().setSortState(column, ascending);
    QString caption;
    GetColumnTitle(column, caption);
    m_document->SortByColumn(caption, ascending);
    // Runs after the document has put its rows in the new order, since it looks up the selected
    // domains in that order.
    afterSort();
    profileStore().writeString(kSettingsSection, QStringLiteral("Last Sort Column"), caption);
    profileStore().writeInt(kSettingsSection, QStringLiteral("Last Sort Column Dir"),
                            ascending ? 1 : 0);
    return true;
}

bool CDomainListView::RestoreSortSettings()
{
    const bool ascending =
        profileStore().readInt(kSettingsSection, QStringLiteral("Last Sort Column Dir"), 0) != 0;
    const QString name =
        profileStore().readString(kSettingsSection, QStringLiteral("Last Sort Column"));
    if (name.isEmpty() || !m_document)
        return false;
    const int column = FindColumn(name);
    if (column >= 0) {
        SortByColumn(column, ascending);
        headerCtrl().setSortState(column, ascending);
        return true;
    }
    // The remembered column is not part of this view: the rows are still sorted by it, but there
    // is no header to mark, hence false.
    m_document->SortByColumn(name, ascending);
    afterSort();
    return false;
}

void CDomainListView::OfferAllColumns()
{
    SetAvailableColumns(GetDomainColumnCatalogSpec());
}

void CDomainListView::paintEvent(QPaintEvent* event)
{
    // Each row's state is worked out once per paint, for its image and
    // both of its colours; the data may have changed since the last paint.
    m_stateCache.clear();
    CXTListViewEx::paintEvent(event);
}

void CDomainListView::afterSort()
{
    // The selection is moved first, because the steps below redraw and report it. The cache goes
    // before the redraw, as its row numbers belong to the former order.
    followSelectedDomains();
    m_stateCache.clear();
    RedrawVisibleRows();
    RefreshMainFrameViews(-1);
    const std::vector<RowRange> ranges = selectedRanges();
    // If one domain was selected and still is, OnRowSelected sees no change and sends no update.
    OnRowSelected(ranges.empty() ? -1 : ranges.front().first);
}

void CDomainListView::clearSortIndicator()
{
    // Column -1 stands for no column, so no header shows an arrow.
    headerCtrl().setSortState(-1, false);
}

QString CDomainListView::GetDocumentTitle() const
{
    return m_document ? m_document->GetTitle() : QString();
}
