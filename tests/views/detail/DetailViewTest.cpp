/*
 * Tests the domain list and the detail tabs working over one document, with a fake clock and
 * settings written through the profile. The fixture's constructor stores raw replies for its
 * sample domains, then builds the list and the detail view, so a test starts with the details page
 * on top. A test selects rows in the list, changes cells or sends an update hint, then reads what
 * the pages show or what the document holds. Cells written straight into the data do not refresh
 * the pages; a selection change or a matching update hint does. Settings are written before the
 * selection, edit or page that has to obey them.
 */
#include "DomainListFixture.h"

#include "lookup/LookupWhoisReader.h"
#include "platform/RegistryProfile.h"
#include "uikit/propertygrid/CXTPPropertyGridEx.h"
#include "uikit/propertygrid/PropertyGridBoolItem.h"
#include "uikit/propertygrid/PropertyGridDateItem.h"
#include "uikit/propertygrid/PropertyGridInplaceEdit.h"
#include "uikit/propertygrid/PropertyGridItem.h"
#include "views/detail/CDomainPropertyView.h"
#include "views/detail/CKestravaView.h"
#include "views/detail/CRawWhoisDataView.h"
#include "views/DomainFieldTable.h"
#include "domaindata/CellDate.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace {

// The surplus blank lines are deliberate: two line breaks in front and three behind have to come
// out as one of each on the registry page.
const QString kRegistryReply =
    QStringLiteral("\n\nDomain Name: ALPHA.EXAMPLE\nRegistrar: Example Registrar\n\n\n");
// Uses CRLF line ends, so the registrar page is also tested for turning them into plain line
// feeds.
const QString kRegistrarReply =
    QStringLiteral("\r\nDomain Name: alpha.example\r\nRegistrant Name: A. Person\r\n");

// One call of the details page's notifier, kept with its arguments so a test can check both the
// wording and how many notices came.
struct Notice
{
    QString heading;
    QString text;
    int minutes;
};

/// The list and the detail tabs over one document, as the main frame
/// shows them.
class DetailViewTest : public DomainListFixture
{
protected:
    // Gives the three domains different amounts of data: alpha has both replies, beta only a
    // registry reply and gamma none. The raw page tests rely on this to reach the placeholder
    // texts. The cells are filled before the views are built.
    DetailViewTest()
    {
        doc.setWhoisReader(LookupWhoisReader::current());
        AddDomains(doc, {QStringLiteral("alpha.example"), QStringLiteral("beta.example"),
                         QStringLiteral("gamma.example")});
        setCell(QStringLiteral("alpha.example"), Col::RegistryWhois, kRegistryReply);
        setCell(QStringLiteral("alpha.example"), Col::RegistrarWhois, kRegistrarReply);
        setCell(QStringLiteral("beta.example"), Col::RegistryWhois,
                QStringLiteral("Domain Name: BETA.EXAMPLE"));
        makeView();
        detail = std::make_unique<CKestravaView>(&doc);
        detail->OnCreate();
        detail->resize(800, 1200);
        // Brings the details page to the front. Widgets on a tab page that is not current are not
        // visible, and typeInto accepts only a visible editor.
        detail->tabControl()->setCurrentIndex(2);
        detail->show();
        detail->OnInitialUpdate();
        details().setNotifier([this](const QString& heading, const QString& text, int minutes) {
            notices.push_back({heading, text, minutes});
        });
    }

    // Writes to the data alone and sends no update, so an open page keeps its old text until a
    // selection or a row hint reaches it. AnUpdateOfAnotherRowKeepsThePages depends on that gap.
    void setCell(const QString& domain, const QString& column, const QString& text)
    {
        const int row = doc.domainData().FindDomainRow(domain);
        doc.domainData().SetValue(row, column, OleVariant::fromString(text));
    }
    QString cell(const QString& domain, const QString& column)
    {
        return doc.domainData().GetString(doc.domainData().FindDomainRow(domain), column);
    }
    // Reads a flag cell as a byte, the form in which the tests also store it; they compare the
    // result with 0 and 1.
    quint8 flag(const QString& domain, const QString& column)
    {
        return doc.domainData()
            .GetValue(doc.domainData().FindDomainRow(domain), column)
            .byteValue();
    }
    // Replaces the selection. The rows are added one at a time, so with several domains the views
    // pass through smaller selections before the final one; an empty list leaves nothing selected.
    void select(const QStringList& domains)
    {
        view->selectionModel()->clearSelection();
        for (const QString& domain : domains)
            view->selectionModel()->select(view->listModel().index(rowOf(domain), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QString registry() { return detail->registryPage()->toPlainText(); }
    QString registrar() { return detail->registrarPage()->toPlainText(); }
    CDomainPropertyView& details() { return *detail->detailsPage(); }
    // Searches the grid on every call instead of keeping a pointer, so a check made after an edit
    // or a refill asks for the item the grid holds then.
    PropertyGridItem* field(const char* name)
    {
        return details().grid().FindItem(QString::fromLatin1(name));
    }
    /// Types a value into a field's in-place edit and presses Enter.
    void typeInto(const char* name, const QString& text)
    {
        // A failed ASSERT here ends only this helper, and the calling test runs on. Such macros
        // also require the function to return void.
        CXTPPropertyGridEx& grid = details().grid();
        ASSERT_TRUE(grid.EditItem(field(name))) << name;
        // Lets pending events run before the open editor is searched for.
        QApplication::processEvents();
        // Closed editors linger hidden until their deferred deletion.
        PropertyGridInplaceEdit* edit = nullptr;
        for (auto* open : grid.tree()->viewport()->findChildren<PropertyGridInplaceEdit*>())
            if (open->isVisible() && open->item() == field(name))
                edit = open;
        ASSERT_NE(edit, nullptr);
        edit->lineEdit()->setText(text);
        // Enter is sent to the line edit itself, so the value takes the editor's own commit path
        // instead of being set on the item.
        QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
        // Handles what the key press queued before the caller reads the cell back.
        QApplication::processEvents();
    }
    /// Ticks or clears a flag as a click on its box does.
    void setFlagInGrid(const char* name, bool on)
    {
        // Column 1 is the value column, the same one the date checks read with text(1). Changing
        // its check state needs no editor and no key press.
        auto* item = dynamic_cast<PropertyGridBoolItem*>(field(name));
        ASSERT_NE(item, nullptr);
        item->setCheckState(1, on ? Qt::Checked : Qt::Unchecked);
    }

    std::unique_ptr<CKestravaView> detail;
    std::vector<Notice> notices;
};

} // namespace

// The order matters beyond the captions: the fixture opens the details page by index 2, so moving
// a tab would put another page on top in the other tests.
TEST_F(DetailViewTest, TabsAreTheTwoRawRepliesAndTheDetails)
{
    QTabWidget* tabs = detail->tabControl();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Raw Registry Data"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Raw Registrar Data"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Details / Edit"));
    EXPECT_EQ(detail->registryPage()->mode(), 1);
    EXPECT_EQ(detail->registrarPage()->mode(), 2);
    EXPECT_TRUE(detail->registryPage()->isReadOnly());
}

// The cases run one after another on the same pages, so each also shows that the text of the case
// before has been replaced.
TEST_F(DetailViewTest, RawPagesShowTheSelectedDomainsReplies)
{
    struct Case
    {
        QStringList selection;
        QString registry;
        QString registrar;
    };
    // Each text shown is framed by exactly one line feed on either side: beta's reply has none of
    // its own and gains both, while alpha's extra ones are cut. With two domains selected both
    // pages are blank, without the placeholder used for a domain that has no reply.
    const Case cases[] = {
        {{QStringLiteral("alpha.example")},
         QStringLiteral("\nDomain Name: ALPHA.EXAMPLE\nRegistrar: Example Registrar\n"),
         QStringLiteral("\nDomain Name: alpha.example\nRegistrant Name: A. Person\n")},
        {{QStringLiteral("beta.example")},
         QStringLiteral("\nDomain Name: BETA.EXAMPLE\n"),
         QLatin1Char('\n') + CRawWhoisDataView::NoRegistrarText() + QLatin1Char('\n')},
        {{QStringLiteral("gamma.example")},
         QLatin1Char('\n') + CRawWhoisDataView::NoRegistryText() + QLatin1Char('\n'),
         QLatin1Char('\n') + CRawWhoisDataView::NoRegistrarText() + QLatin1Char('\n')},
        {{QStringLiteral("alpha.example"), QStringLiteral("beta.example")}, QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection.join(QLatin1Char(',')).toStdString());
        select(c.selection);
        EXPECT_EQ(registry(), c.registry);
        EXPECT_EQ(registrar(), c.registrar);
    }
}

// Beta fits because it has one reply of each kind to compare: its stored registry reply gets the
// heading, and the placeholder on the registrar page stays as it is. The setting is written before
// the selection that builds the texts.
TEST_F(DetailViewTest, DomainHeadingIsAddedOnlyToAStoredReply)
{
    WriteProfileInt(QStringLiteral("Settings"),
                    QStringLiteral("Append Domain Name To Raw Whois Text"), 1);
    select({QStringLiteral("beta.example")});
    EXPECT_EQ(registry(), QStringLiteral("\n[Raw Whois Data For: beta.example]\n\nDomain Name: "
                                         "BETA.EXAMPLE\n"));
    EXPECT_EQ(registrar(),
              QLatin1Char('\n') + CRawWhoisDataView::NoRegistrarText() + QLatin1Char('\n'));
}

TEST_F(DetailViewTest, AnUpdateOfAnotherRowKeepsThePages)
{
    select({QStringLiteral("alpha.example")});
    const QString before = registry();
    // From here the stored reply and the page differ. A hint for beta's row must leave the old
    // text, and only the hint for alpha's own row brings in "changed".
    setCell(QStringLiteral("alpha.example"), Col::RegistryWhois, QStringLiteral("changed"));
    doc.UpdateAllViews(ViewUpdateHint::Row, rowOf(QStringLiteral("beta.example")));
    EXPECT_EQ(registry(), before);
    doc.UpdateAllViews(ViewUpdateHint::Row, rowOf(QStringLiteral("alpha.example")));
    EXPECT_EQ(registry(), QStringLiteral("\nchanged\n"));
}

TEST_F(DetailViewTest, AnEmptyProjectAsksForDomains)
{
    select({QStringLiteral("alpha.example")});
    // Removes the selected row as well, so the pages have neither a selection nor any domain when
    // the update arrives.
    doc.DeleteAllDomains();
    doc.UpdateAllViews(ViewUpdateHint::All);
    // Trimmed because the page puts its own single line feed before and after, as it does with
    // replies.
    const QString message = CRawWhoisDataView::EmptyProjectText().trimmed();
    EXPECT_EQ(registry(), QLatin1Char('\n') + message + QLatin1Char('\n'));
    EXPECT_EQ(registrar(), registry());
}

TEST_F(DetailViewTest, DetailsShowTheSelectedDomainsFields)
{
    // The day and month are both below 13 but differ, so a swapped order would still look like a
    // date yet fail the check: 2 March is 03/02/2025 by default and 02/03/2025 with the DD-MM
    // setting.
    doc.domainData().SetValue(doc.domainData().FindDomainRow(QStringLiteral("alpha.example")),
                              Col::RegistryExpiry, OleVariant::fromDate(OleDateTime(2025, 3, 2)));
    setCell(QStringLiteral("alpha.example"), QStringLiteral("Owner"), QStringLiteral("A. Person"));
    select({QStringLiteral("alpha.example")});
    EXPECT_EQ(field("Domain")->value(), QStringLiteral("alpha.example"));
    EXPECT_EQ(field("Owner")->value(), QStringLiteral("A. Person"));
    EXPECT_EQ(field("Registry Expiry")->text(1), QStringLiteral("03/02/2025"));
    EXPECT_EQ(field("Created On")->text(1), QStringLiteral("-"));

    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Use DD-MM Format For Details Tab"),
                    1);
    // A second page is built after the setting is written, since the fixture's page was set up
    // before it. It is filled from alpha, still selected, without a new selection.
    auto fresh = std::make_unique<CDomainPropertyView>();
    fresh->SetDocument(&doc);
    fresh->OnInitialUpdate();
    EXPECT_EQ(fresh->grid().FindItem(QStringLiteral("Registry Expiry"))->text(1),
              QStringLiteral("02/03/2025"));

    // With two domains selected the grid shows no row's data: text goes blank, the date becomes a
    // dash and SID reads -1.
    select({QStringLiteral("alpha.example"), QStringLiteral("beta.example")});
    EXPECT_EQ(field("Owner")->value(), QString());
    EXPECT_EQ(field("SID")->value(), QStringLiteral("-1"));
    EXPECT_EQ(field("Registry Expiry")->text(1), QStringLiteral("-"));
}

TEST_F(DetailViewTest, OnlyTheEditableCategoriesCanBeEdited)
{
    // The comparison below works both ways: a listed field must be read-only and an unlisted one
    // editable. Captions are matched with case, so "tld" and "Lookedup" must be spelled as the
    // grid shows them.
    const QStringList readOnly = {
        QStringLiteral("SID"),           QStringLiteral("Domain"),
        QStringLiteral("tld"),           QStringLiteral("Lookedup"),
        QStringLiteral("IP Checked At"), QStringLiteral("Manual Edited At")};
    int fields = 0;
    for (PropertyGridItem* item : details().grid().allItems()) {
        if (item->isCategory())
            continue;
        ++fields;
        EXPECT_EQ(item->isReadOnly(), readOnly.contains(item->caption()))
            << item->caption().toStdString();
    }
    // Category rows are not counted. A field added to the grid changes this number, and a
    // read-only one must also join the list above.
    EXPECT_EQ(fields, 43);
    // Type lookup ignores case, reports a category heading as "CATEGORY" and answers an unknown
    // name with an empty string.
    EXPECT_EQ(GetDomainFieldType(QStringLiteral("notes-a")), QStringLiteral("text"));
    EXPECT_EQ(GetDomainFieldType(QStringLiteral("Flags")), QStringLiteral("CATEGORY"));
    EXPECT_EQ(GetDomainFieldType(QStringLiteral("Unknown")), QString());
}

// Each case edits one field of the same row. Owner sets the edited and write-protect flags and the
// time stamp, while the two exempt fields are stored and mark the document modified but leave both
// flags at 0.
TEST_F(DetailViewTest, AnEditIsStoredAndStampsTheRowUnlessTheFieldIsExempt)
{
    struct Case
    {
        const char* field;
        bool stamped;
    };
    const Case cases[] = {{"Owner", true}, {"Notes-A", false}, {"Default Subdomain", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const QString domain = QStringLiteral("alpha.example");
        setCell(domain, Col::Edited, QString());
        doc.domainData().SetValue(doc.domainData().FindDomainRow(domain), Col::Edited,
                                  OleVariant::fromByte(0));
        // Both flags are reset in every round, because the Owner case leaves them at 1 and the
        // exempt cases after it would then fail.
        doc.domainData().SetValue(doc.domainData().FindDomainRow(domain), Col::WriteProtect,
                                  OleVariant::fromByte(0));
        // Clears the mark left by the setup writes, so IsModified afterwards speaks for the typed
        // edit alone.
        doc.SetModifiedFlag(false);
        select({domain});
        // Created after the selection, so it records only changes signalled from the edit onwards.
        QSignalSpy rowRedraws(&view->listModel(), &QAbstractItemModel::dataChanged);
        typeInto(c.field, QStringLiteral("typed value"));
        EXPECT_EQ(cell(domain, QString::fromLatin1(c.field)), QStringLiteral("typed value"));
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(flag(domain, Col::Edited), c.stamped ? 1 : 0);
        EXPECT_EQ(flag(domain, Col::WriteProtect), c.stamped ? 1 : 0);
        EXPECT_FALSE(rowRedraws.isEmpty());
        const OleDateTime stamp = CellDate(doc.domainData().GetValue(
            doc.domainData().FindDomainRow(domain), QStringLiteral("Manual Edited At")));
        if (c.stamped) {
            // Exact equality works because the stamp is taken from the fake clock, which does not
            // run on during the test.
            EXPECT_TRUE(stamp == fakes.clock.local);
            // The list shows the row as edited and write-protected.
            EXPECT_EQ(view->GetCellImage(rowOf(domain), 0),
                      CDomainListView::kSelectedImageOffset + 7);
        }
        // The grid was refilled from the row.
        EXPECT_EQ(dynamic_cast<PropertyGridBoolItem*>(field("Edited"))->boolValue(), c.stamped);
    }
}

// Write protection is on unless this setting turns it off: the test before does not write it and
// expects the flag to be 1.
TEST_F(DetailViewTest, WithoutWriteProtectSettingAnEditOnlyMarksTheRowEdited)
{
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Write Protect On Manual Edit"), 0);
    select({QStringLiteral("alpha.example")});
    typeInto("Registrar", QStringLiteral("Other Registrar"));
    EXPECT_EQ(flag(QStringLiteral("alpha.example"), Col::Edited), 1);
    EXPECT_EQ(flag(QStringLiteral("alpha.example"), Col::WriteProtect), 0);
}

TEST_F(DetailViewTest, DisabledManualEditsAreRefusedButWriteProtectCanBeCleared)
{
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Disable Manual Edits"), 1);
    const QString domain = QStringLiteral("alpha.example");
    doc.domainData().SetValue(doc.domainData().FindDomainRow(domain), Col::WriteProtect,
                              OleVariant::fromByte(1));
    select({domain});
    typeInto("Owner", QStringLiteral("Someone"));
    EXPECT_EQ(cell(domain, QStringLiteral("Owner")), QString());
    // Stops the test here if no notice came, as the checks below read the first element.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].heading, QStringLiteral("Manual Edit"));
    EXPECT_EQ(notices[0].text, QStringLiteral("Manual Editing is disabled. Use the application "
                                              "settings dialog to enable it."));
    EXPECT_EQ(notices[0].minutes, 5);

    // Clearing write protection is let through while edits are disabled. It neither marks the row
    // as edited nor adds a second notice.
    setFlagInGrid("Write Protect", false);
    EXPECT_EQ(flag(domain, Col::WriteProtect), 0);
    EXPECT_EQ(flag(domain, Col::Edited), 0);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(DetailViewTest, ASortKeepsTheGridAndAStoredResultRefillsIt)
{
    select({QStringLiteral("alpha.example")});
    // Changes only the grid item, not the document, where alpha's owner is still empty. "shown"
    // therefore survives as long as the grid is left alone and turns blank once it is refilled
    // from the row.
    field("Owner")->setValue(QStringLiteral("shown"));
    doc.UpdateAllViews(ViewUpdateHint::All);
    EXPECT_EQ(field("Owner")->value(), QStringLiteral("shown"));
    doc.UpdateAllViews(ViewUpdateHint::Row, rowOf(QStringLiteral("beta.example")));
    EXPECT_EQ(field("Owner")->value(), QStringLiteral("shown"));
    doc.UpdateAllViews(ViewUpdateHint::Row, rowOf(QStringLiteral("alpha.example")));
    EXPECT_EQ(field("Owner")->value(), QString());
}
