/*
 * Checks how the list view turns document rows and stored settings into what the user sees, and
 * how it reports a selection back. The fixture supplies the document and settings, and makeView()
 * builds the view over them; what the view reads at start-up must therefore be written first.
 * Selecting rows sets the document's current domain, and a document update in turn reloads the
 * view, so several tests watch that this circle ends and keeps the selection. Column layout, view
 * number and sorting are stored in the settings and read back from there.
 */
#include "DomainListFixture.h"

#include "uikit/list/CXTHeaderCtrlEx.h"
#include "views/CXTPHeaderCtrlThemeContent.h"
#include "views/domainlist/DomainViewTable.h"

#include <QItemSelectionModel>
#include <QRegularExpression>

#include <functional>

namespace {

// Says which colour record a row should use. Parity stands for the alternating pair and can be
// resolved only when the position of the row is known.
enum class Colours
{
    Expiry,
    Available,
    Parity
};

} // namespace

class DomainListViewTest : public DomainListFixture
{
protected:
    // Replaces the selection by row position; an empty list just clears it.
    void select(const QList<int>& rows)
    {
        view->selectionModel()->clearSelection();
        for (const int row : rows)
            view->selectionModel()->select(view->listModel().index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QStringList captions()
    {
        QStringList list;
        for (int c = 0; c < view->GetColumnCount(); ++c) {
            QString title;
            view->GetColumnTitle(c, title);
            list << title;
        }
        return list;
    }
    // Returns the address of a record owned by the view. The tests compare pointers, so
    // GetRowColors() has to hand out these very records and not equal copies, and the result is
    // valid only while the view exists.
    const ListColourRecord* expected(Colours kind, int row)
    {
        switch (kind) {
        case Colours::Expiry:
            return &view->expiryColours();
        case Colours::Available:
            return &view->availableColours();
        case Colours::Parity:
            break;
        }
        // Odd and even count from one as the user sees it: index 0 is the first row and takes the
        // odd colours.
        return row % 2 == 0 ? &view->oddColours() : &view->evenColours();
    }
};

// Selecting a row raises its image number by 20 and drops the expiry or available colours in
// favour of the alternating ones. expired.com goes from 0 to 20, and plain.com from -1, no image,
// to 19.
TEST_F(DomainListViewTest, StateImagesAndRowColoursFollowTheRowStateAndTheSelection)
{
    addStateRows();
    makeView();
    struct Case
    {
        const char* domain;
        bool selected;
        int image;
        Colours colours;
    };
    const Case cases[] = {
        {"expired.com", false, 0, Colours::Expiry}, {"expired.com", true, 20, Colours::Parity},
        {"regexp.com", false, 9, Colours::Expiry},  {"regexp.com", true, 29, Colours::Parity},
        {"free.com", false, 4, Colours::Available}, {"free.com", true, 24, Colours::Parity},
        {"alert.com", false, 11, Colours::Parity},  {"alert.com", true, 31, Colours::Parity},
        {"stale.com", false, 2, Colours::Parity},   {"stale.com", true, 22, Colours::Parity},
        {"edited.com", false, 7, Colours::Parity},  {"edited.com", true, 27, Colours::Parity},
        {"plain.com", false, -1, Colours::Parity},  {"plain.com", true, 19, Colours::Parity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.domain) + (c.selected ? " selected" : ""));
        const int row = rowOf(QString::fromLatin1(c.domain));
        ASSERT_GE(row, 0);
        // The unselected case clears the selection explicitly, since the case before it may have
        // left a row selected.
        select(c.selected ? QList<int>{row} : QList<int>{});
        // Paints at once instead of waiting for the event loop, so the answers below are checked
        // after a real drawing pass.
        view->viewport()->repaint();
        EXPECT_EQ(view->GetCellImage(row, 0), c.image);
        // The state image belongs to column 0; its neighbour must not repeat it.
        EXPECT_EQ(view->GetCellImage(row, 1), -1);
        EXPECT_EQ(view->GetRowColors(row), expected(c.colours, row));
        // What the model hands to the painter comes from the same answers.
        const QModelIndex cell = view->listModel().index(row, 2);
        EXPECT_EQ(view->listModel().data(cell, Qt::BackgroundRole).value<QBrush>(),
                  expected(c.colours, row)->backBrush());
    }
}

// The settings are written before the view is made. Colours without a stored value keep their
// defaults: the even rows stay at 16777215, which is 0xFFFFFF or white, although the custom
// colours are switched on.
TEST_F(DomainListViewTest, RowColoursComeFromTheColourSettings)
{
    settings().writeInt(QStringLiteral("Colors"), QStringLiteral("Expiry Highlight Background"),
                        0x0000FF);
    settings().writeInt(QStringLiteral("Colors"), QStringLiteral("Use Custom Domain List Colors"),
                        1);
    settings().writeInt(QStringLiteral("Colors"), QStringLiteral("Odd Domain Row Background"),
                        0x123456);
    addStateRows();
    makeView();
    EXPECT_EQ(view->expiryColours().back(), 0x0000FFu);
    EXPECT_EQ(view->oddColours().back(), 0x123456u);
    EXPECT_EQ(view->evenColours().back(), 16777215u);
    EXPECT_EQ(view->availableColours().back(), 15794160u); // 240,255,240
}

TEST_F(DomainListViewTest, SelectionSetsTheCurrentDomain)
{
    addStateRows();
    makeView();
    int updates = 0;
    // Counts the updates the document sends out, which shows whether a selection change was passed
    // on once, repeatedly or not at all.
    QObject::connect(&doc, &CTarnwickDoc::viewsUpdated, [&updates] { ++updates; });

    select({rowOf(QStringLiteral("free.com"))});
    EXPECT_EQ(doc.domainData().GetPivot(), QStringLiteral("free.com"));
    EXPECT_EQ(updates, 1);

    // The same domain in other letters: nothing is sent again.
    doc.SetSelectedDomain(QStringLiteral("FREE.COM"));
    // Reset after the call above, so an update caused by that call does not count. What remains is
    // OnRowSelected(), which must see that FREE.COM and free.com are the same domain and stay
    // silent.
    updates = 0;
    view->OnRowSelected(0);
    EXPECT_EQ(updates, 0);

    // Several rows have no single current domain, so a fixed text takes the place of the name.
    select({0, 1, 2});
    EXPECT_EQ(doc.domainData().GetPivot(), CDomainListView::MultipleSelectedText());

    // Cleared with rows present: the current domain stays.
    select({});
    EXPECT_EQ(doc.domainData().GetPivot(), CDomainListView::MultipleSelectedText());
}

// Without rows there is nothing the current domain could refer to, so it is replaced by the text
// for no domain. This differs from a cleared selection in a filled list, where the old value
// stays.
TEST_F(DomainListViewTest, AnEmptyListMeansNoDomainSelected)
{
    makeView();
    doc.SetSelectedDomain(QStringLiteral("gone.com"));
    view->OnRowSelected(-1);
    EXPECT_EQ(doc.domainData().GetPivot(), CKestravaDoc::NoDomainSelectedText());
}

TEST_F(DomainListViewTest, FullUpdateKeepsTheSelectionAndClearsTheSortArrow)
{
    addStateRows();
    makeView();
    view->SortByColumn(view->FindColumn(QStringLiteral("Domain")), true);
    const int row = rowOf(QStringLiteral("stale.com"));
    // Selecting sets the current domain and thereby causes an update that comes back to this view.
    select({row});
    // The view's own full update after the selection does not touch the arrow.
    EXPECT_EQ(view->headerCtrl().sortColumn(), view->FindColumn(QStringLiteral("Domain")));

    // An update sent from outside reloads the rows, so the arrow could claim an order that no
    // longer holds and is removed. The selection and the current domain are found again.
    doc.UpdateAllViews(ViewUpdateHint::All);
    EXPECT_EQ(view->GetSingleSelection(), row);
    EXPECT_EQ(view->headerCtrl().sortColumn(), -1);
    EXPECT_EQ(view->GetItemCount(), 7);
    EXPECT_EQ(doc.domainData().GetPivot(), QStringLiteral("stale.com"));
}

TEST_F(DomainListViewTest, SwitchingViewsRebuildsOnlyTheColumns)
{
    addStateRows();
    makeView();
    EXPECT_EQ(view->GetSectionName(), QStringLiteral("Important Dates"));
    select({3});

    // Only the columns change: the seven rows remain and row 3 is still selected. The number of
    // the new view is stored at once, and the columns of the old one are saved under its own
    // section name.
    view->SelectView(DomainViewCommand::RegistrarStatus);
    EXPECT_EQ(view->GetSectionName(), QStringLiteral("Domain Registrar & Status"));
    EXPECT_EQ(captions(), QStringList({"#", "Domain", "Registrar", "Status", "ID", "LookedUp"}));
    EXPECT_EQ(view->GetItemCount(), 7);
    EXPECT_EQ(view->GetSingleSelection(), 3);
    EXPECT_EQ(settings().readInt(QStringLiteral("Settings"), QStringLiteral("Domain View ID"), 0),
              32802);
    // The view left behind kept its layout.
    EXPECT_TRUE(settings()
                    .readString(QStringLiteral("Important Dates"), QStringLiteral("Columns"))
                    .startsWith(QStringLiteral("#:w70f,Domain:w200")));

    // A view command of a view that does not exist keeps the columns.
    view->SelectView(32804);
    EXPECT_EQ(view->GetSectionName(), QStringLiteral("Domain Registrar & Status"));
    EXPECT_EQ(settings().readInt(QStringLiteral("Settings"), QStringLiteral("Domain View ID"), 0),
              32804);
}

// Stored layouts are adapted when a view is opened: one column that no longer exists is dropped,
// another gets its new name in the same place, and a current layout passes unchanged.
TEST_F(DomainListViewTest, StoredColumnsOfOldVersionsAreMigrated)
{
    struct Case
    {
        const char* stored;
        const char* after;
    };
    const Case cases[] = {
        {"#:w50f,Domain:w110,Yahoo Links:w90", "#:w70f,Domain:w110"},
        {"#:w70f,Live Links:w90,Domain:w110", "#:w70f,Bing Links:w90,Domain:w110"},
        {"#:w70f,Domain:w110", "#:w70f,Domain:w110"},
    };
    addStateRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        settings().writeString(QStringLiteral("Custom View - A"), QStringLiteral("Columns"),
                               QString::fromLatin1(c.stored));
        makeView();
        view->SelectView(DomainViewCommand::CustomA);
        // Cuts off each part from the colon on, so "#:w70f" becomes "#". Names and order are
        // compared here, not the widths.
        EXPECT_EQ(captions(),
                  QString::fromLatin1(c.after)
                      .split(QLatin1Char(','))
                      .replaceInStrings(QRegularExpression(QStringLiteral(":.*")), QString()));
        // Goes back to the first view so that its number is the stored one when the next case
        // builds a view. The view is then destroyed before the layout for the next case is
        // written.
        view->SelectView(DomainViewCommand::ImportantDates);
        view.reset();
    }
}

// The call asks for ascending order, but the setting wins. The last name in the alphabet comes
// first, and the direction actually used is the one stored.
TEST_F(DomainListViewTest, LockColumnSortForcesTheDirection)
{
    addStateRows();
    settings().writeString(QStringLiteral("Settings"), QStringLiteral("Lock Column Sort"),
                           QStringLiteral("DESC"));
    makeView();
    const int domain = view->FindColumn(QStringLiteral("Domain"));
    ASSERT_TRUE(view->SortByColumn(domain, true));
    EXPECT_EQ(view->GetCellText(0, domain), QStringLiteral("stale.com"));
    EXPECT_FALSE(view->headerCtrl().sortAscending());
    // The default 9 is neither direction, so a missing value cannot pass for a stored 0,
    // descending.
    EXPECT_EQ(
        settings().readInt(QStringLiteral("Settings"), QStringLiteral("Last Sort Column Dir"), 9),
        0);
    EXPECT_EQ(settings().readString(QStringLiteral("Settings"), QStringLiteral("Last Sort Column")),
              QStringLiteral("Domain"));
}

// Sorting works on the document's data, so a remembered column need not be visible. In that case
// the rows are sorted but the header has no arrow, as there is no section to put it on.
TEST_F(DomainListViewTest, RememberedSortIsRestoredAtStartUp)
{
    addStateRows();
    settings().writeInt(QStringLiteral("Settings"), QStringLiteral("Remember Sort Settings"), 1);
    settings().writeInt(QStringLiteral("Settings"), QStringLiteral("Last Sort Column Dir"), 1);
    // A column the first view does not show is still sorted by.
    settings().writeString(QStringLiteral("Settings"), QStringLiteral("Last Sort Column"),
                           QStringLiteral("Status"));
    makeView();
    const int domain = view->FindColumn(QStringLiteral("Domain"));
    // The one row with a status leaves its place among the empty ones.
    EXPECT_EQ(view->GetCellText(0, domain), QStringLiteral("alert.com"));
    EXPECT_EQ(view->headerCtrl().sortColumn(), -1);

    settings().writeString(QStringLiteral("Settings"), QStringLiteral("Last Sort Column"),
                           QStringLiteral("Domain"));
    settings().writeInt(QStringLiteral("Settings"), QStringLiteral("Last Sort Column Dir"), 0);
    // Reads the settings again on the existing view. Domain is visible this time, so the arrow
    // appears as well, pointing down for the stored 0.
    EXPECT_TRUE(view->RestoreSortSettings());
    EXPECT_EQ(view->GetCellText(0, domain), QStringLiteral("stale.com"));
    EXPECT_EQ(view->headerCtrl().sortColumn(), domain);
    EXPECT_FALSE(view->headerCtrl().sortAscending());
}

TEST_F(DomainListViewTest, HeaderDrawsColumnAliases)
{
    addStateRows();
    makeView();
    // The first view has no Registrar column, so the test switches to one that does.
    view->SelectView(DomainViewCommand::RegistrarStatus);
    CXTHeaderCtrlEx& header = view->headerCtrl();
    ASSERT_NE(dynamic_cast<CXTPHeaderCtrlThemeContent*>(header.themeContent()), nullptr);
    const int registrar = view->FindColumn(QStringLiteral("Registrar"));
    // The key is "AKA-" plus the column title. The alias is read when the caption is asked for, so
    // it takes effect without a rebuild; spaces around it are cut off, and a blank alias counts as
    // none.
    settings().writeString(QStringLiteral("Settings"), QStringLiteral("AKA-Registrar"),
                           QStringLiteral(" Reg. "));
    EXPECT_EQ(header.aliasCaption(registrar), QStringLiteral("Reg."));
    settings().writeString(QStringLiteral("Settings"), QStringLiteral("AKA-Registrar"),
                           QStringLiteral("   "));
    EXPECT_EQ(header.aliasCaption(registrar), QStringLiteral("Registrar"));
    // Copying reads the real caption.
    QString title;
    view->GetColumnTitle(registrar, title);
    EXPECT_EQ(title, QStringLiteral("Registrar"));
    header.grab(); // draws through the theme
}

TEST(DomainViewTableTest, ViewCommandsAndCatalogue)
{
    EXPECT_EQ(GetDomainViewName(32802), QStringLiteral("Domain Registrar & Status"));
    EXPECT_EQ(GetDomainViewName(32942), QStringLiteral("Domain MX Records"));
    // An unknown command number gives an empty name, whereas a failed search by name gives -1. The
    // search by name ignores case.
    EXPECT_EQ(GetDomainViewName(32810), QString());
    EXPECT_EQ(FindDomainView(QStringLiteral("custom view - c")), 6);
    EXPECT_EQ(FindDomainView(QStringLiteral("Website Data")), -1);
    const QStringList items =
        GetDomainColumnCatalogSpec().split(QLatin1Char(','), Qt::SkipEmptyParts);
    EXPECT_EQ(items.size(), 41);
    // An entry consists of title, a letter and width, parted by colons. The position is fixed too,
    // so inserting a column before it makes this check fail.
    EXPECT_EQ(items.at(35), QStringLiteral("Write Protect:w:50"));
}

// A selection belongs to domains, not to row numbers. It has to move with them when rows are
// sorted, filtered or removed, and a domain that leaves the list loses its selection for good,
// even if it is shown again later.
TEST_F(DomainListViewTest, SelectionFollowsItsDomainsThroughSortFilterAndDelete)
{
    // Added out of alphabetical order, so that sorting really moves the rows.
    AddDomains(doc,
               {QStringLiteral("zeta.com"), QStringLiteral("beta.com"), QStringLiteral("alpha.com"),
                QStringLiteral("bravo.com"), QStringLiteral("charlie.com")});
    makeView();
    const int domainColumn = view->FindColumn(QStringLiteral("Domain"));
    // Sorted by name, so the comparison does not depend on the current row order.
    const auto selected = [this] {
        QStringList names;
        view->GetSelectedDomains(names);
        names.sort();
        return names;
    };
    // Deletes in the document's data and then sends the full update that makes the view load the
    // rows again.
    const auto deleteDomain = [this](const char* name) {
        doc.domainData().DeleteDomains({QString::fromLatin1(name)});
        doc.UpdateAllViews(ViewUpdateHint::All);
    };
    struct Step
    {
        const char* name;
        std::function<void()> run;
        QStringList selected; // in name order
    };
    const QStringList both = {QStringLiteral("beta.com"), QStringLiteral("bravo.com")};
    // The steps run in this order on one view and build on each other. "Alpha B" keeps both
    // selected names, "Alpha Z" hides beta.com, and the last step shows it again without a
    // selection.
    const Step steps[] = {
        {"sort up", [&] { view->SortByColumn(domainColumn, true); }, both},
        {"sort down", [&] { view->SortByColumn(domainColumn, false); }, both},
        {"letter filter", [&] { doc.SelectDomainGroup(QStringLiteral("Alpha B")); }, both},
        {"all domains", [&] { doc.SelectDomainGroup(QStringLiteral("all domains")); }, both},
        {"delete another domain", [&] { deleteDomain("charlie.com"); }, both},
        {"delete one of them", [&] { deleteDomain("bravo.com"); }, {QStringLiteral("beta.com")}},
        {"filtered out", [&] { doc.SelectDomainGroup(QStringLiteral("Alpha Z")); }, {}},
        {"shown again, no longer selected",
         [&] { doc.SelectDomainGroup(QStringLiteral("all domains")); },
         {}},
    };
    select({rowOf(QStringLiteral("beta.com")), rowOf(QStringLiteral("bravo.com"))});
    ASSERT_EQ(selected(), both);
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(selected(), step.selected) << step.name;
    }

    // The detail area stays on the one selected domain.
    select({rowOf(QStringLiteral("zeta.com"))});
    // With alpha, beta and zeta left, sorting puts zeta.com in row 2, and the filter then leaves
    // it alone in row 0. Both the selected row and the current domain must follow.
    view->SortByColumn(domainColumn, true);
    doc.SelectDomainGroup(QStringLiteral("Alpha Z"));
    EXPECT_EQ(view->GetSingleSelection(), rowOf(QStringLiteral("zeta.com")));
    EXPECT_EQ(doc.GetSelectedDomain(), QStringLiteral("zeta.com"));
}
