/*
 * Checks the general settings grid and the whois server editor by changing grid rows and reading
 * the result back from the stores. Most edits go through commit(), which sets a row's value and
 * sends the grid's change notice; the dialog answers by writing the value at once, with no OK
 * step. Dialog modes and the chosen server or TLD are set before OnInitDialog(), which builds the
 * rows from them. The whois tests share one ini-backed store between the dialog and a separate
 * table object, so a value seen through the table has really been stored. One test types with real
 * mouse and key events, and the last one checks that a running lookup list obeys a changed limit.
 */
#include "ViewsTestSupport.h"

#include "lookup/CWhoisLookup.h"
#include "lookup/CWhoisLookupArray.h"
#include "lookup/CompanyProfileStore.h"
#include "lookup/JobThread.h"
#include "lookup/MonotonicClock.h"
#include "lookup/WhoisServerSettings.h"
#include "lookup/WhoisServerTable.h"
#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "services/ApiCredentialStore.h"
#include "uikit/list/ListFontSettings.h"
#include "uikit/propertygrid/CXTPPropertyGridEx.h"
#include "uikit/propertygrid/PropertyGridBoolItem.h"
#include "uikit/propertygrid/PropertyGridColorItem.h"
#include "uikit/propertygrid/PropertyGridEditor.h"
#include "uikit/propertygrid/PropertyGridFontItem.h"
#include "uikit/propertygrid/PropertyGridNumberItem.h"
#include "views/settings/CGenericSetupDlg.h"
#include "views/settings/CWhoisSetupDlg.h"
#include "views/settings/GenericSettingsTable.h"

#include <QHeaderView>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

using SettingsDialogsTest = ViewsTest;

// Records a failure for a missing row but still returns null, since an ASSERT cannot be used in a
// function that returns a value. Callers that need to go on safely check the pointer themselves.
PropertyGridItem* item(const CXTPPropertyGridEx& grid, const QString& caption)
{
    PropertyGridItem* found = grid.FindItem(caption);
    EXPECT_NE(found, nullptr) << caption.toStdString();
    return found;
}

/// Sets an item's value as a user's committed edit does.
void commit(CXTPPropertyGridEx& grid, const QString& caption, const QString& value)
{
    PropertyGridItem* row = item(grid, caption);
    ASSERT_NE(row, nullptr);
    // The value is set before the notice goes out, so a handler that reads the row finds the new
    // text.
    row->setValue(value);
    PropertyGridNotice notice;
    notice.item = row;
    grid.notify(GridValueChanged, notice);
}

// Keeps the grid's own order, which lets tests check both which groups exist and which comes
// first.
QStringList categories(const CXTPPropertyGridEx& grid)
{
    QStringList names;
    for (const PropertyGridItem* row : grid.allItems()) {
        if (row->isCategory())
            names << row->caption();
    }
    return names;
}

TEST(GenericSettingsTableTest, ProfileNamesDropMarkup)
{
    // Captions may hold text markup, but the profile needs a plain, stable key. Tags are removed
    // and runs of spaces shrink to one, so "  Lookup   Interval " becomes "Lookup Interval"; a
    // caption without either is unchanged.
    const struct
    {
        const char* caption;
        const char* name;
    } cases[] = {
        {"<TextBlock><Bold><Run Foreground='Red'>Global Whois</Run></Bold> Interval "
         "(secs)</TextBlock>",
         "Global Whois Interval (secs)"},
        {"  Lookup   Interval ", "Lookup Interval"},
        {"API Profiles: GoDaddy", "API Profiles: GoDaddy"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GenericSettingProfileName(QString::fromUtf8(c.caption)),
                  QString::fromUtf8(c.name));
    // The text is read as value, minimum and maximum, in that order and split by colons. An empty
    // text gives the value 0.
    const GenericNumberDefault ranged = ParseGenericNumberDefault(QStringLiteral("5:1:10"));
    EXPECT_EQ(ranged.value, 5);
    EXPECT_EQ(ranged.minimum, 1);
    EXPECT_EQ(ranged.maximum, 10);
    EXPECT_EQ(ParseGenericNumberDefault(QString()).value, 0);
}

TEST_F(SettingsDialogsTest, FreshProfileShowsDefaults)
{
    CGenericSetupDlg dialog;
    dialog.OnInitDialog();
    CXTPPropertyGridEx& grid = *dialog.grid();
    const struct
    {
        const char* caption;
        int value;
    } numbers[] = {
        {"Lookup Interval", 1440},
        {"Lookup Queue Poll Frequency", 8},
        {"HTTP Timeout", 180},
        {"Maximum Domains Per API Import", 2000},
        {"GoDaddy Connection Count", 1},
        {"Dynadot Connection Count", 1},
        {"NameSilo Connection Count", 1},
    };
    for (const auto& n : numbers) {
        // The cast also checks the kind of row: a number shown in a plain text row would give null
        // and stop the test here.
        auto* row = dynamic_cast<PropertyGridNumberItem*>(item(grid, QString::fromUtf8(n.caption)));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->number(), n.value) << n.caption;
    }
    for (const PropertyGridItem* row : grid.allItems()) {
        // These captions carry markup, so they are matched by a part of their text. Each row found
        // this way must show -1 in a fresh profile.
        if (row->caption().contains(QLatin1String("Global Whois"))) {
            EXPECT_EQ(row->value(), QStringLiteral("-1"));
        }
    }
    EXPECT_FALSE(dynamic_cast<PropertyGridBoolItem*>(
                     item(grid, QStringLiteral("Use Custom Domain List Colors")))
                     ->boolValue());
    // The row colours stay hidden until custom colours are switched on, while the expiry highlight
    // does not depend on that switch.
    EXPECT_TRUE(item(grid, QStringLiteral("Odd Domain Row Background"))->isHiddenItem());
    EXPECT_TRUE(item(grid, QStringLiteral("Even Domain Row Text"))->isHiddenItem());
    EXPECT_FALSE(item(grid, QStringLiteral("Expiry Highlight Background"))->isHiddenItem());
    // The list draws the same built-in colour that the dialog offers.
    EXPECT_EQ(dynamic_cast<PropertyGridColorItem*>(
                  item(grid, QStringLiteral("Expiry Highlight Background")))
                  ->color(),
              255u | (240u << 8) | (240u << 16));
    EXPECT_NE(dynamic_cast<PropertyGridFontItem*>(item(grid, QStringLiteral("Domain Table Font"))),
              nullptr);
    EXPECT_EQ(categories(grid).first(), QStringLiteral("Settings"));
}

TEST_F(SettingsDialogsTest, ChangesAreWrittenAtOnceUnderTheirSections)
{
    CGenericSetupDlg dialog;
    dialog.OnInitDialog();
    CXTPPropertyGridEx& grid = *dialog.grid();
    ProfileStore& store = *ProfileRegistry::application();

    // The switch is stored as the number 1 and also reveals the dependent colour rows straight
    // away, without reopening the dialog. Setting it back to false hides them again.
    commit(grid, QStringLiteral("Use Custom Domain List Colors"), QStringLiteral("true"));
    EXPECT_EQ(
        store.readInt(QStringLiteral("Colors"), QStringLiteral("Use Custom Domain List Colors"), 0),
        1);
    EXPECT_FALSE(item(grid, QStringLiteral("Odd Domain Row Background"))->isHiddenItem());
    commit(grid, QStringLiteral("Use Custom Domain List Colors"), QStringLiteral("false"));
    EXPECT_TRUE(item(grid, QStringLiteral("Odd Domain Row Background"))->isHiddenItem());

    commit(grid, QStringLiteral("HTTP Timeout"), QStringLiteral("30"));
    EXPECT_EQ(store.readInt(QStringLiteral("Settings"), QStringLiteral("HTTP Timeout"), 0), 30);

    // The caption on screen still contains its markup, so the row is found by a fragment that
    // includes the closing tags. The value is then stored under the plain name, "Global Whois
    // Interval (secs)".
    PropertyGridItem* interval = nullptr;
    for (PropertyGridItem* row : grid.allItems()) {
        if (row->caption().contains(QLatin1String("Global Whois</Run></Bold> Interval")))
            interval = row;
    }
    ASSERT_NE(interval, nullptr);
    commit(grid, interval->caption(), QStringLiteral("5"));
    EXPECT_EQ(store.readInt(QStringLiteral("Whois Settings"),
                            QStringLiteral("Global Whois Interval (secs)"), 0),
              5);

    // An API key goes to the credential store and must leave no copy in the profile, and its row
    // is marked as a password. The connection count of the same provider is an ordinary profile
    // value.
    commit(grid, QStringLiteral("GoDaddy API Key"), QStringLiteral("key-123"));
    EXPECT_EQ(GetApiProfileValue(QStringLiteral("GoDaddy API Key")), QStringLiteral("key-123"));
    EXPECT_FALSE(store.contains(QStringLiteral("Settings"), QStringLiteral("GoDaddy API Key")));
    EXPECT_TRUE(item(grid, QStringLiteral("GoDaddy API Key"))->isPassword());
    commit(grid, QStringLiteral("GoDaddy Connection Count"), QStringLiteral("3"));
    EXPECT_EQ(store.readInt(QStringLiteral("API Profiles"),
                            QStringLiteral("GoDaddy Connection Count"), 0),
              3);
    // Empties the key stored above so that later tests do not find it.
    SetApiProfileValue(QStringLiteral("GoDaddy API Key"), QString());

    auto* font =
        dynamic_cast<PropertyGridFontItem*>(item(grid, QStringLiteral("Domain Table Font")));
    ASSERT_NE(font, nullptr);
    QFont chosen(QStringLiteral("DejaVu Serif"));
    // The size is given in pixels because the stored height counts pixels too. A LOGFONT height is
    // negative when it means the character height, so 20 is stored as -20.
    chosen.setPixelSize(20);
    font->setFont(chosen);
    // commit() takes its value as text, so a font chosen as an object needs its notice sent by
    // hand.
    PropertyGridNotice notice;
    notice.item = font;
    grid.notify(GridValueChanged, notice);
    EXPECT_EQ(
        store.readString(QStringLiteral("Domain Table Font"), QStringLiteral("Font lfFaceName")),
        QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(
        store.readInt(QStringLiteral("Domain Table Font"), QStringLiteral("Font lfHeight"), 0),
        -20);
}

TEST_F(SettingsDialogsTest, FontItemOpensTheFontDialogOnTheListsFont)
{
    CGenericSetupDlg dialog;
    dialog.OnInitDialog();
    auto* font = dynamic_cast<PropertyGridFontItem*>(
        item(*dialog.grid(), QStringLiteral("Domain Table Font")));
    ASSERT_NE(font, nullptr);
    // What the domain list draws with a fresh profile.
    LogFont stored;
    std::uint32_t colour = 0;
    // Reads the font by the same section name that the dialog's row uses, so both sides start from
    // one setting.
    LoadFontSettings(*ProfileRegistry::application(), stored, QStringLiteral("Domain Table Font"),
                     colour);
    // QFontInfo tells which font is really used after matching, which can differ from the one
    // asked for when that family is not installed.
    const QFontInfo drawn(FontFromLogFont(stored));

    QFont offered;
    // Must be set up before the button is pressed, because the font dialog is modal and the call
    // below does not return until it closes. Rejecting it keeps the row's font as it was.
    AnswerNextModal<QFontDialog>([&offered](QFontDialog& fonts) {
        offered = fonts.currentFont();
        fonts.reject();
    });
    // The editor has no parent widget, so the unique_ptr is what deletes it.
    std::unique_ptr<PropertyGridEditor> editor(font->createEditor(nullptr));
    // False means that no new font was accepted.
    EXPECT_FALSE(font->onInplaceButton(editor.get()));
    EXPECT_EQ(offered.family(), drawn.family());
    EXPECT_EQ(offered.pointSize(), drawn.pointSize());
    EXPECT_EQ(offered.bold(), drawn.bold());
}

TEST_F(SettingsDialogsTest, RegistrarApiModeShowsOnlyWhoisAndApiGroups)
{
    CGenericSetupDlg dialog;
    // The mode has to be set before OnInitDialog(), which chooses the title and the groups by it.
    dialog.registrarApiMode = true;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Registrar API Settings"));
    // The comparison covers order as well as content, so a new or moved group needs a change here.
    EXPECT_EQ(categories(*dialog.grid()), (QStringList{QStringLiteral("Whois Settings"),
                                                       QStringLiteral("API Profiles: GoDaddy"),
                                                       QStringLiteral("API Profiles: Dynadot"),
                                                       QStringLiteral("API Profiles: Resellerclub"),
                                                       QStringLiteral("API Profiles: Namecheap"),
                                                       QStringLiteral("API Profiles: InternetBS"),
                                                       QStringLiteral("API Profiles: NameSilo")}));
}

class WhoisSetupTest : public ViewsTest
{
protected:
    // Declared before the table because members are built in order of declaration and the table
    // takes this store. Tests in this fixture pass the store to the dialog too, so both work on
    // the same ini file.
    std::shared_ptr<ProfileStore> store =
        std::make_shared<ProfileStore>(profile.filePath(QStringLiteral("whois.ini")));
    WhoisServerTable table{store};
};

TEST_F(WhoisSetupTest, EditorShowsBuiltInTableAndFirstServer)
{
    CWhoisSetupDlg dialog(nullptr, store);
    dialog.OnInitDialog();
    ASSERT_GT(dialog.tldList()->count(), 10);
    EXPECT_EQ(dialog.tldList()->currentRow(), 0);
    const QString tld = dialog.tldList()->item(0)->text();
    CXTPPropertyGridEx& grid = *dialog.grid();
    EXPECT_EQ(item(grid, QStringLiteral("TLD"))->value(), tld);
    // The table is asked by domain and not by TLD, so a made-up name is put in front of the TLD.
    EXPECT_EQ(item(grid, QStringLiteral("Whois Server"))->value(),
              table.GetWhoisServerForDomain(QStringLiteral("domain.") + tld));
    EXPECT_EQ(item(grid, QStringLiteral("Port"))->value(), QStringLiteral("43"));
    EXPECT_FALSE(item(grid, QStringLiteral("Whois Server"))->isReadOnly());
}

TEST_F(WhoisSetupTest, RdapAddressMakesWhoisServerReadOnly)
{
    CWhoisSetupDlg dialog(nullptr, store);
    // This mode edits the single TLD given in selectedTld, so the list of TLDs is hidden.
    dialog.mode = CWhoisSetupDlg::TldMode;
    dialog.selectedTld = QStringLiteral("com");
    dialog.OnInitDialog();
    CXTPPropertyGridEx& grid = *dialog.grid();
    EXPECT_TRUE(dialog.tldList()->isHidden());
    // Kept in order to check that the server comes back once the RDAP address is removed.
    const QString whois = item(grid, QStringLiteral("Whois Server"))->value();

    // An RDAP address takes the place of the whois server: the row is locked and shows something
    // else. Clearing the address unlocks it and brings back the former server.
    commit(grid, QStringLiteral("RDAP Server"), QStringLiteral("https://rdap.example.net/"));
    EXPECT_TRUE(item(grid, QStringLiteral("Whois Server"))->isReadOnly());
    EXPECT_NE(item(grid, QStringLiteral("Whois Server"))->value(), whois);

    commit(grid, QStringLiteral("RDAP Server"), QString());
    EXPECT_FALSE(item(grid, QStringLiteral("Whois Server"))->isReadOnly());
    EXPECT_EQ(item(grid, QStringLiteral("Whois Server"))->value(), whois);
}

TEST_F(WhoisSetupTest, ServerNamesMustBeHostNames)
{
    CWhoisSetupDlg dialog(nullptr, store);
    dialog.mode = CWhoisSetupDlg::TldMode;
    dialog.selectedTld = QStringLiteral("com");
    dialog.OnInitDialog();
    CXTPPropertyGridEx& grid = *dialog.grid();
    const QString before = item(grid, QStringLiteral("Whois Server"))->value();

    // A space and a semicolon cannot be part of a host name. The edit is refused with one message,
    // the table keeps its server, and the row returns to the old value instead of leaving the
    // refused text on screen.
    commit(grid, QStringLiteral("Whois Server"), QStringLiteral("evil host;rm -rf"));
    EXPECT_EQ(table.GetWhoisServerForDomain(QStringLiteral("a.com")), before);
    EXPECT_EQ(item(grid, QStringLiteral("Whois Server"))->value(), before);
    ASSERT_EQ(ui.prompter.messages.size(), 1u);

    commit(grid, QStringLiteral("Whois Server"), QStringLiteral("whois.example.net"));
    EXPECT_EQ(table.GetWhoisServerForDomain(QStringLiteral("a.com")),
              QStringLiteral("whois.example.net"));
}

TEST_F(WhoisSetupTest, ServerModeWritesTheCallersServer)
{
    CWhoisSetupDlg dialog(nullptr, store);
    // Here the caller names the server and no TLD is involved, so the RDAP and server rows can
    // only be read.
    dialog.mode = CWhoisSetupDlg::ServerMode;
    dialog.server = QStringLiteral("whois.registrar.example");
    dialog.OnInitDialog();
    CXTPPropertyGridEx& grid = *dialog.grid();
    EXPECT_EQ(categories(grid).first(), QStringLiteral("The Whois Server"));
    // Asks the grid directly, because item() would record a failure for a row that is meant to be
    // absent.
    EXPECT_EQ(grid.FindItem(QStringLiteral("TLD")), nullptr);
    EXPECT_TRUE(item(grid, QStringLiteral("RDAP Server"))->isReadOnly());
    EXPECT_TRUE(item(grid, QStringLiteral("Whois Server"))->isReadOnly());

    commit(grid, QStringLiteral("Port"), QStringLiteral("4343"));
    commit(grid, QStringLiteral("Max Connections"), QStringLiteral("3"));
    // Several tokens are kept in one value, one to a line, so the line break must survive both the
    // ini file and the way back into the grid.
    commit(grid, QStringLiteral("Expiry Date Token"), QStringLiteral("Expires:\nExpiry Date:"));
    // Made after the edits and on the same store, so it shows what was stored and not what the
    // dialog holds in memory.
    WhoisServerSettings settings(store);
    EXPECT_EQ(settings.GetServerPort(dialog.server), 4343);
    EXPECT_EQ(settings.GetServerMaxConnections(dialog.server), 3);
    EXPECT_EQ(store->readString(dialog.server, QStringLiteral("Expiry Date Token")),
              QStringLiteral("Expires:\nExpiry Date:"));
    EXPECT_EQ(item(grid, QStringLiteral("Expiry Date Token"))->value(),
              QStringLiteral("Expires:\nExpiry Date:"));
}

TEST_F(WhoisSetupTest, AddAndDeleteTlds)
{
    CWhoisSetupDlg dialog(nullptr, store);
    dialog.OnInitDialog();
    QListWidget& list = *dialog.tldList();
    const int count = list.count();

    // Spaces and capitals are removed before the search, so " COM " matches the existing "com".
    // That entry is selected and the list does not grow.
    dialog.newTldEdit()->setText(QStringLiteral(" COM "));
    dialog.OnAddTld();
    EXPECT_EQ(list.count(), count);
    EXPECT_EQ(list.currentItem()->text(), QStringLiteral("com"));

    dialog.newTldEdit()->setText(QStringLiteral("zzqx"));
    dialog.OnAddTld();
    ASSERT_EQ(list.count(), count + 1);
    EXPECT_EQ(list.currentItem()->text(), QStringLiteral("zzqx"));
    // A new TLD has no known server yet and gets a placeholder name made from the TLD.
    EXPECT_EQ(item(*dialog.grid(), QStringLiteral("Whois Server"))->value(),
              QStringLiteral("unknown-zzqx"));

    // Refusing the question must leave the list alone. Each answer is queued before the call that
    // asks for it.
    ui.prompter.answers = {MessageAnswer::No};
    dialog.OnDeleteTld();
    EXPECT_EQ(list.count(), count + 1);
    ASSERT_EQ(ui.prompter.messages.size(), 1u);
    EXPECT_EQ(ui.prompter.messages.back().text,
              QStringLiteral("About to delete settings for \"zzqx\"\n\nAre you sure?"));

    ui.prompter.answers = {MessageAnswer::Yes};
    dialog.OnDeleteTld();
    EXPECT_EQ(list.count(), count);
    // After the deletion the last remaining row is selected, so the grid still has a TLD to show.
    EXPECT_EQ(list.currentRow(), count - 1);

    // Emptying the list brings back the built-in table.
    QStringList tlds{QStringLiteral("com")};
    QStringList servers{QStringLiteral("whois.verisign-grs.com")};
    // Replaces the stored table with a single entry before a second dialog is opened, since a
    // dialog fills its list when it is initialised.
    table.WriteWhoisServerTable(tlds, servers);
    CWhoisSetupDlg single(nullptr, store);
    single.OnInitDialog();
    ASSERT_EQ(single.tldList()->count(), 1);
    ui.prompter.answers = {MessageAnswer::Yes};
    single.OnDeleteTld();
    // The restored list has as many entries as the first dialog began with, which was the built-in
    // table as well.
    EXPECT_EQ(single.tldList()->count(), count);
    EXPECT_EQ(single.tldList()->currentRow(), 0);
}

/// Collects the warnings Qt writes while it lives.
class WarningLog
{
public:
    // Qt returns the handler that was active before, and the destructor puts it back. Only one log
    // may live at a time, because the handler finds its list through a single static pointer.
    WarningLog() : m_previous(qInstallMessageHandler(&WarningLog::handle)) { s_lines = &lines; }
    ~WarningLog()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    // A copy would restore the old handler and clear the pointer while the first object was still
    // in use.
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    QStringList lines;

private:
    // Qt takes a plain function pointer, so this is static and cannot reach a member list
    // directly. Debug messages are dropped.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // The offscreen platform's own notes are no fault of the program.
        if (s_lines && type >= QtWarningMsg && !text.contains(QLatin1String("plugin does not")))
            s_lines->append(text);
    }
    static inline QStringList* s_lines = nullptr;
    QtMessageHandler m_previous;
};

TEST_F(WhoisSetupTest, ValuesTypedIntoTheGridAreSavedWithoutComplaint)
{
    CWhoisSetupDlg dialog(nullptr, store);
    dialog.mode = CWhoisSetupDlg::ServerMode;
    dialog.server = QStringLiteral("whois.registrar.example");
    dialog.OnInitDialog();
    dialog.resize(700, 600);
    dialog.show();
    // Item positions and keyboard focus depend on a window that is really on screen, so clicks
    // have to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTreeWidget* tree = dialog.grid()->tree();
    // Scrolls first, because a row outside the view has no usable rectangle. The left edge is then
    // moved to the start of column 1, so the centre of what remains lies in the value column and
    // not on the caption.
    const auto clickValue = [&dialog, tree](const QString& caption) {
        PropertyGridItem* row = item(*dialog.grid(), caption);
        tree->scrollToItem(row);
        QRect cell = tree->visualItemRect(row);
        cell.setLeft(tree->header()->sectionPosition(1));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
        // Lets the value editor open and take the focus, since the key presses that follow go to
        // whichever widget has it.
        QApplication::processEvents();
    };

    // Started only after the window is shown, so messages from opening it do not count.
    WarningLog log;
    // Enter commits one value; a click on the next row commits the other.
    clickValue(QStringLiteral("Max Connections"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    clickValue(QStringLiteral("Interval (secs)"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    clickValue(QStringLiteral("Port"));
    // Escape leaves the Port editor without a value, after the click on that row has already
    // committed the 7.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();

    WhoisServerSettings settings(store);
    EXPECT_EQ(settings.GetServerMaxConnections(dialog.server), 3);
    EXPECT_EQ(settings.GetServerInterval(dialog.server), 7);
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

/// A clock that stands still: only the connection limit decides.
class StillClock final : public MonotonicClock
{
public:
    // Time never advances between calls, so a waiting interval can neither run out nor change the
    // result halfway through the test.
    qint64 elapsedMs() const override { return 1'000'000; }
};

} // namespace

TEST_F(SettingsDialogsTest, AChangedServerLimitIsUsedByTheNextLookup)
{
    const QString server = QStringLiteral("whois.limited.example");
    // The limit goes into the program's own store, which is also the one that a dialog without a
    // store argument edits below.
    CurrentCompanyStore()->writeInt(server, QStringLiteral("Max Connections"), 1);
    StillClock clock;
    CWhoisLookupArray running{clock};
    auto lookup = std::make_unique<CWhoisLookup>();
    lookup->domain = QStringLiteral("a.example");
    lookup->server = server;
    // One lookup on this server uses up the limit of 1, so a second one is refused.
    running.append(std::move(lookup), nullptr);
    ASSERT_FALSE(running.CanStartWhoisLookup(QStringLiteral("b.example"), server));

    CWhoisSetupDlg dialog; // the program's own whois profile
    dialog.mode = CWhoisSetupDlg::ServerMode;
    dialog.server = server;
    dialog.OnInitDialog();
    commit(*dialog.grid(), QStringLiteral("Max Connections"), QStringLiteral("2"));
    // The same list now allows a second lookup, as one running is below the new limit of 2. It
    // must therefore pick up the changed limit instead of keeping the one it saw earlier.
    EXPECT_TRUE(running.CanStartWhoisLookup(QStringLiteral("b.example"), server));
}
