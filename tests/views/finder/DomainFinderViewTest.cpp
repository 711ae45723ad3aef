#include "ViewsTestSupport.h"

#include "domaindata/CKestravaDoc.h"
#include "domaindata/FinderReplyReader.h"
#include "platform/RegistryProfile.h"
#include "uikit/list/ListCommandIds.h"
#include "views/adding/CTLDCheckListBox.h"
#include "views/finder/CCharTemplGenDlg.h"
#include "views/finder/CDomainFinderView.h"
#include "views/finder/DomainFinderHost.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>

namespace {

/// Whois parsing that calls every name available or registered.
class AvailabilityReader final : public FinderReplyReader
{
public:
    QString searchToken(const QString&) const override { return QStringLiteral("No match"); }
    bool isRegistered(const QString&, const QString& reply, const QString&) const override
    {
        // The reply text alone decides, so a test chooses the status of a name by the reply it
        // stores: "No match" makes it available, other text makes it registered.
        return !reply.contains(QStringLiteral("No match"));
    }
    QStringList nameServers(const QString&, const QString&) const override { return {}; }
    QString extractField(const QString&, const QString&, const QString&) const override
    {
        return {};
    }
    QString dateOrder(const QString&) const override { return QStringLiteral("mmdd"); }
    QString cleanReply(const QString&, const QString& reply) const override { return reply; }
};

/// Records what the view asks of the main window.
class RecordingHost final : public DomainFinderHost
{
public:
    int AddDomainsFromText(const QString& text, const QStringList& tlds) override
    {
        texts << text;
        textTlds = tlds;
        return 1;
    }
    int AddGeneratedDomains(const QStringList& names, const QStringList& tlds) override
    {
        generated = names;
        generatedTlds = tlds;
        return int(names.size());
    }
    int AddDomainList(const QStringList& names) override
    {
        listed = names;
        return int(names.size());
    }
    bool QueueAvailabilityLookup(const QString& domain) override
    {
        queued << domain;
        return true;
    }
    // Only notes the kind and leaves queued as it is, so IsLookupQueued still reports waiting
    // lookups after a stop.
    void RemoveQueuedLookups(const QString& kind) override { removed << kind; }
    bool IsLookupQueued(const QString& kind) const override
    {
        // The answer follows the recorded queue, so a lookup command run by a test changes which
        // commands the view enables. Kinds other than "avail" are reported as not queued.
        return kind == QLatin1String("avail") && !queued.isEmpty();
    }

    QStringList texts, textTlds, generated, generatedTlds, listed, queued, removed;
};

} // namespace

class DomainFinderViewTest : public ViewsTest
{
protected:
    // The reader is set before names or replies are added, and the view gets its document before
    // it is created and first updated. The view is driven by direct calls and is not shown.
    DomainFinderViewTest()
    {
        doc.setFinderReader(std::make_shared<AvailabilityReader>());
        view.SetDocument(&doc);
        view.OnCreate();
        view.OnInitialUpdate();
        view.resize(600, 400);
    }

    void addNames(const QStringList& names)
    {
        // The names go in between a begin and an end call, both with an empty name, so they reach
        // the document as one batch. Names are added to those already there.
        doc.AddFinderDomain(QString(), CDomainFinderData::BeginBatch);
        for (const QString& name : names)
            doc.AddFinderDomain(name, CDomainFinderData::AddOne);
        doc.AddFinderDomain(QString(), CDomainFinderData::EndBatch);
    }
    QStringList numbered(int count)
    {
        QStringList names;
        // Padding to three digits, as in name007.example, makes text order and number order agree
        // up to 999, so a row number also tells the name.
        for (int i = 0; i < count; ++i)
            names << QStringLiteral("name%1.example").arg(i, 3, 10, QLatin1Char('0'));
        return names;
    }
    void select(std::initializer_list<int> rows)
    {
        // Clearing first makes the given rows the whole selection. The Select flag then adds each
        // row to it, and Rows widens the one index to its full row.
        view.clearSelection();
        for (const int row : rows)
            view.selectionModel()->select(view.listModel().index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QString cell(int row, const char* title)
    {
        // Looking the column up by title keeps the tests independent of column positions.
        return view.GetCellText(row, view.FindColumn(QString::fromLatin1(title)));
    }

    // The view is declared last because it is given the host's address and uses the document;
    // members are destroyed in reverse, so it goes before both.
    CKestravaDoc doc;
    RecordingHost host;
    CDomainFinderView view{&host};
};

TEST_F(DomainFinderViewTest, ShowsEntriesAndColoursAvailableRows)
{
    // Attached before the names are added so that it watches the insertions and updates as they
    // happen. In this mode it logs model errors and does not fail the test.
    QAbstractItemModelTester tester(&view.listModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    addNames({QStringLiteral("free.example"), QStringLiteral("taken.example"),
              QStringLiteral("bare.example")});
    ASSERT_EQ(view.GetItemCount(), 3);
    EXPECT_TRUE(doc.StoreFinderResult(QStringLiteral("free.example"), QStringLiteral("No match"),
                                      QStringLiteral("whois.example")));
    EXPECT_TRUE(doc.StoreFinderResult(QStringLiteral("taken.example"),
                                      QStringLiteral("Domain: taken.example"),
                                      QStringLiteral("whois.example")));

    EXPECT_EQ(cell(0, "#"), QStringLiteral("1"));
    EXPECT_EQ(cell(0, "Domain"), QStringLiteral("free.example"));
    EXPECT_EQ(cell(0, "Status"), QStringLiteral("Available"));
    // The three rows cover the three states: a reply without a match is available, another reply
    // is NA, and a name with no reply yet has an empty status.
    EXPECT_EQ(cell(1, "Status"), QStringLiteral("NA"));
    EXPECT_EQ(cell(2, "Domain"), QStringLiteral("bare.example"));
    EXPECT_EQ(cell(2, "Status"), QString());
    EXPECT_EQ(cell(2, "#"), QStringLiteral("3"));

    // The colours are compared by address, so the view has to hand out its own available set and
    // not an equal copy.
    EXPECT_EQ(view.GetRowColors(0), &view.availableColours());
    EXPECT_NE(view.GetRowColors(1), &view.availableColours());
    EXPECT_NE(view.GetRowColors(2), &view.availableColours());
}

TEST_F(DomainFinderViewTest, SortingByStatusPutsBareNamesLast)
{
    addNames({QStringLiteral("bare.example"), QStringLiteral("free.example")});
    doc.StoreFinderResult(QStringLiteral("free.example"), QStringLiteral("No match"),
                          QStringLiteral("whois.example"));
    // The bare name has an empty status, which a plain text comparison would place before
    // "Available". It was also added first, so the expected order can come only from the sort
    // treating empty as last.
    view.SortByColumn(view.FindColumn(QStringLiteral("Status")), true);
    EXPECT_EQ(cell(0, "Domain"), QStringLiteral("free.example"));
    EXPECT_EQ(cell(1, "Domain"), QStringLiteral("bare.example"));
}

TEST_F(DomainFinderViewTest, SelectionSetsTheFinderDomain)
{
    addNames(numbered(3));
    select({1});
    EXPECT_EQ(doc.GetSelectedFinderDomain(), QStringLiteral("name001.example"));
    select({0, 2});
    // With more than one row chosen the document holds this sentence in place of a name, so code
    // that reads the selected domain must not take it for one.
    EXPECT_EQ(doc.GetSelectedFinderDomain(), QStringLiteral("Multiple domains are selected."));
    view.clearSelection();
    EXPECT_EQ(doc.GetSelectedFinderDomain(), CKestravaDoc::NoDomainSelectedText());
}

TEST_F(DomainFinderViewTest, CommandsAreEnabledByRowsAndSelection)
{
    using C = CDomainFinderView;
    const int selectionCommands[] = {C::LookupSelected, C::DeleteSelected, C::AddToDomainPad,
                                     C::CopySelectedNames, int(ListViewCommand::CopySelected)};
    const int rowCommands[] = {C::LookupAll, C::DeleteAll, C::DeleteAvailable,
                               C::CopyAvailableNames, C::CopyAllNames};
    for (const int id :
         {C::AddDomains, C::ImportDomains, C::CreateFromKeywords, C::CreateFromTemplates})
        EXPECT_EQ(view.IsCommandEnabled(id), true) << id;
    // On an empty list these are off, and rows alone switch them on; the selection commands stay
    // off until a row is selected.
    for (const int id : rowCommands)
        EXPECT_EQ(view.IsCommandEnabled(id), false) << id;
    addNames(numbered(2));
    for (const int id : rowCommands)
        EXPECT_EQ(view.IsCommandEnabled(id), true) << id;
    for (const int id : selectionCommands)
        EXPECT_EQ(view.IsCommandEnabled(id), false) << id;
    select({0});
    for (const int id : selectionCommands)
        EXPECT_EQ(view.IsCommandEnabled(id), true) << id;

    // Stopping depends on the host's queue and not on rows. Looking up the selected row queues one
    // name, which makes the command available.
    EXPECT_EQ(view.IsCommandEnabled(C::StopAllLookups), false);
    view.OnCommand(C::LookupSelected);
    EXPECT_EQ(view.IsCommandEnabled(C::StopAllLookups), true);
    view.OnCommand(C::StopAllLookups);
    // Both kinds of lookup are dropped, in this order, although only "avail" was queued.
    EXPECT_EQ(host.removed, (QStringList{QStringLiteral("avail"), QStringLiteral("awhois")}));

    // The menu offers every command with its state.
    std::unique_ptr<QMenu> menu = view.BuildFinderMenu();
    int found = 0;
    for (QAction* action : menu->actions())
        if (action->data().toInt() == C::DeleteSelected) {
            ++found;
            EXPECT_TRUE(action->isEnabled());
        }
    // Without this count the loop would pass unnoticed if the menu lacked the command.
    EXPECT_EQ(found, 1);
}

TEST_F(DomainFinderViewTest, LookupsOfManyNamesShowProgressAndCanBeCancelled)
{
    addNames(numbered(100));
    view.OnCommand(CDomainFinderView::LookupAll);
    EXPECT_EQ(host.queued.size(), 100);
    // A hundred names is the largest number queued without a progress display; the 101st, added
    // below, brings it up.
    EXPECT_EQ(ui.progress.starts, 0);

    // Drops the first hundred records so that the sizes checked below belong to the second run
    // alone.
    host.queued.clear();
    addNames({QStringLiteral("name100.example")});
    ui.progress.cancelAtPercent = 50;
    view.OnCommand(CDomainFinderView::LookupAll);
    EXPECT_EQ(ui.progress.starts, 1);
    EXPECT_EQ(ui.progress.finishes, 1);
    // Cancelling at 50 percent of 101 names should stop near the 50th. The bounds are loose
    // because the exact stop depends on how often progress is reported.
    EXPECT_GT(host.queued.size(), 40);
    EXPECT_LT(host.queued.size(), 101);
}

TEST_F(DomainFinderViewTest, DeletingAllAsksFirst)
{
    addNames(numbered(3));
    // Adding names may have marked the document, so the flag is cleared to tie the later checks to
    // the delete command.
    doc.SetModifiedFlag(false);
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Cancel}) {
        ui.prompter.answers.push_back(answer);
        view.OnCommand(CDomainFinderView::DeleteAll);
        EXPECT_EQ(view.GetItemCount(), 3);
    }
    // One prompt per refused attempt. This has to be an ASSERT, since back() on an empty container
    // is undefined.
    ASSERT_EQ(ui.prompter.messages.size(), 2u);
    EXPECT_EQ(ui.prompter.messages.back().text,
              QStringLiteral("This will delete all domains in the list.\n\nAre you sure?"));
    EXPECT_FALSE(doc.IsModified());
    ui.prompter.answers.push_back(MessageAnswer::Yes);
    view.OnCommand(CDomainFinderView::DeleteAll);
    EXPECT_EQ(view.GetItemCount(), 0);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DomainFinderViewTest, DeletesSelectedAndAvailableEntries)
{
    addNames(numbered(4));
    doc.StoreFinderResult(QStringLiteral("name003.example"), QStringLiteral("No match"),
                          QStringLiteral("whois.example"));
    // Removing rows 0 and 2 leaves name001 and name003. Deleting one row at a time from the front
    // would shift the second and take name003 instead.
    select({0, 2});
    view.OnCommand(CDomainFinderView::DeleteSelected);
    ASSERT_EQ(view.GetItemCount(), 2);
    EXPECT_EQ(cell(0, "Domain"), QStringLiteral("name001.example"));
    // The deleted rows take their selection with them, and it does not pass to the rows that move
    // up.
    EXPECT_EQ(doc.GetSelectedFinderDomain(), CKestravaDoc::NoDomainSelectedText());

    view.OnCommand(CDomainFinderView::DeleteAvailable);
    ASSERT_EQ(view.GetItemCount(), 1);
    // name003 had the "No match" reply and goes; name001 has no reply, and an unchecked name does
    // not count as available.
    EXPECT_EQ(cell(0, "Domain"), QStringLiteral("name001.example"));
}

TEST_F(DomainFinderViewTest, CopiesAvailableNamesAndAddsToThePad)
{
    addNames(numbered(3));
    doc.StoreFinderResult(QStringLiteral("name002.example"), QStringLiteral("No match"),
                          QStringLiteral("whois.example"));
    view.OnCommand(CDomainFinderView::CopyAvailableNames);
    // Each copied name ends in a carriage return and line feed, the last one included.
    EXPECT_EQ(ui.clipboard.content, QStringLiteral("name002.example\r\n"));
    view.OnCommand(CDomainFinderView::CopyAllNames);
    EXPECT_TRUE(ui.clipboard.content.contains(QStringLiteral("name000.example")));
    select({1});
    view.OnCommand(CDomainFinderView::AddToDomainPad);
    EXPECT_TRUE(doc.domainPad().contains(QStringLiteral("name001.example")));
}

TEST_F(DomainFinderViewTest, TemplateNamesReachTheFinderList)
{
    // The template must be stored before the dialog opens, since the dialog generates from it
    // without the test typing one.
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Name Gen Template"),
                       QStringLiteral("a#"));
    // The handler is registered first because the command below opens the dialog modally and
    // returns only after it closes.
    AnswerNextModal<CCharTemplGenDlg>([](CCharTemplGenDlg& dialog) {
        // Generation ends with a signal, so the spy is created before the start to catch even an
        // early finish. A failed ASSERT leaves only this lambda, not the test.
        QSignalSpy finished(&dialog, &CCharTemplGenDlg::generationFinished);
        dialog.OnGenerate();
        ASSERT_TRUE(finished.wait(5000));
        dialog.checkList()->CheckAll(false);
        dialog.checkList()
            ->findItems(QStringLiteral("com"), Qt::MatchExactly)
            .value(0)
            ->setCheckState(Qt::Checked);
        // The range counts from 1 and includes both ends. The template yields a0, a1, a2 and so
        // on, so entries 2 to 4 are a1, a2 and a3.
        dialog.fromEdit()->setText(QStringLiteral("2"));
        dialog.toEdit()->setText(QStringLiteral("4"));
        dialog.OnExportToList();
    });
    view.OnCommand(CDomainFinderView::CreateFromTemplates);
    EXPECT_EQ(host.listed, (QStringList{QStringLiteral("a1.com"), QStringLiteral("a2.com"),
                                        QStringLiteral("a3.com")}));
    // Export to the program list closes the dialog as cancelled.
    EXPECT_TRUE(host.generated.isEmpty());

    // An empty file name is what a dismissed file dialog gives back, so the import must not pass
    // anything to the host.
    ui.fileDialogs.answers.push_back(QString());
    view.OnCommand(CDomainFinderView::ImportDomains);
    EXPECT_TRUE(host.texts.isEmpty());
}
