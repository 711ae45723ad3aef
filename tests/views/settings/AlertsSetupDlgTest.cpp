/*
 * Tests the alert settings dialog through its property grid: switches, interval sliders, text
 * values, the test mail and the body of the test post. The helpers produce a click, a slider
 * release or a grid notice, and the tests then check what reached the "Alert Settings" profile
 * section, or the credential store in the case of the password. The dialog reads its values when
 * it opens, so a test writes the profile before calling open(). The mail test talks to a local
 * SMTP peer.
 */
#include "SmtpPeer.h"
#include "ViewsTestSupport.h"

#include "foundation/CSmtp.h"
#include "platform/RegistryProfile.h"
#include "services/ApiCredentialStore.h"
#include "uikit/propertygrid/CXTPPropertyGridEx.h"
#include "uikit/propertygrid/PropertyGridBoolItem.h"
#include "uikit/propertygrid/PropertyGridCategory.h"
#include "uikit/propertygrid/PropertyGridNumberEditor.h"
#include "uikit/propertygrid/PropertyGridNumberItem.h"
#include "views/settings/CAlertsSetupDlg.h"

#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kAlerts = QStringLiteral("Alert Settings");

/// A loopback port that nothing listens on (bound once, then closed).
int closedLoopbackPort()
{
    // The address is zero-initialised, so bind() gets port 0 and the system picks a free port,
    // which getsockname() then reads back. As listen() is never called, a connection to it is
    // refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    // The socket API keeps the port in network byte order.
    return ntohs(address.sin_port);
}

// Returns -1 for a missing entry, which keeps "never written" apart from a switch stored as 0.
int alertInt(const char* key)
{
    return GetProfileInt(kAlerts, QLatin1String(key), -1);
}

// Clears state that outlives a single test: the credential store is a singleton and the SMTP
// time-out scale is static. Without this a password or a shortened time-out would leak into the
// next test.
class AlertsSetupDlgTest : public ViewsTest
{
protected:
    AlertsSetupDlgTest() { ApiCredentialStore::instance().reset(); }
    ~AlertsSetupDlgTest() override
    {
        ApiCredentialStore::instance().reset();
        CSmtp::SetTimeoutScale(1.0);
    }

    void open()
    {
        // Assigning here destroys any earlier dialog, so item pointers taken from it must not be
        // used after a second open().
        dialog = std::make_unique<CAlertsSetupDlg>();
        dialog->OnInitDialog();
        dialog->show();
        // Lets pending show and layout events run, so that the item positions used for clicks are
        // valid.
        QApplication::processEvents();
    }
    PropertyGridItem* item(const char* caption) const
    {
        return dialog->grid()->FindItem(QLatin1String(caption));
    }
    // Clicks the check box where the style draws it, so the edit takes the same path as a user's
    // click.
    void clickCheckBox(PropertyGridItem* check)
    {
        QTreeWidget* tree = dialog->grid()->tree();
        // An item outside the visible area has no usable rectangle, so it is scrolled into view
        // first.
        tree->scrollToItem(check);
        QStyleOptionViewItem option;
        option.initFrom(tree);
        option.rect = tree->visualItemRect(check);
        // The box lies in the value column, so the row's rectangle is narrowed to section 1. The
        // left edge is set first because setWidth() then moves only the right one.
        option.rect.setLeft(tree->header()->sectionPosition(1));
        option.rect.setWidth(tree->header()->sectionSize(1));
        // Tells the style that the cell has a check box, so that it reserves a place for one.
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box =
            tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
        QApplication::processEvents();
    }
    /// Commits a value through the item's slider, as a user's drag does.
    void slide(PropertyGridItem* number, int value)
    {
        ASSERT_TRUE(dialog->grid()->EditItem(number));
        QApplication::processEvents();
        PropertyGridNumberEditor* editor = nullptr;
        // Editors of earlier edits may still be children of the viewport, so only a visible one
        // that belongs to this item is accepted.
        for (auto* e : dialog->grid()->tree()->viewport()->findChildren<PropertyGridNumberEditor*>())
            if (e->isVisible() && e->item() == number)
                editor = e;
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor->slider(), nullptr);
        // QSlider limits the value to its own range, which is how an out-of-range value ends up at
        // the nearest bound.
        editor->slider()->setValue(value);
        // setValue() does not emit this signal, and the release is what stands for the end of a
        // drag.
        Q_EMIT editor->slider()->sliderReleased();
        QApplication::processEvents();
    }
    /// Commits a text item's value the way the grid reports a user's edit;
    /// the item that was edited.
    PropertyGridItem* commitText(const char* caption, const QString& value)
    {
        PropertyGridCategory* extra = dialog->grid()->AddCategory(QStringLiteral("Delivery"));
        // The new item already holds the value, so the notice only has to report it, and no editor
        // is opened.
        auto* text = extra->AddChildItem(new PropertyGridItem(QLatin1String(caption), value));
        PropertyGridNotice notice;
        notice.item = text;
        dialog->grid()->notify(GridValueChanged, notice);
        return text;
    }

    std::unique_ptr<CAlertsSetupDlg> dialog;
};

TEST_F(AlertsSetupDlgTest, OpensOnDefaultsAndWritesTheSwitches)
{
    open();
    EXPECT_EQ(item("Expiry Highlight (Days)")->value(), QStringLiteral("30"));
    for (const char* child : {"Whois Interval (min)", "DNS Interval (min)"}) {
        ASSERT_NE(item(child), nullptr) << child;
        // Both switches start off, and an interval is shown only while its switch is on.
        EXPECT_TRUE(item(child)->isHidden()) << child;
    }
    // Opening the dialog already writes these two: they read 0 and not the fallback -1.
    EXPECT_EQ(alertInt("Domain Whois"), 0);
    EXPECT_EQ(alertInt("DNS / IP Check"), 0);
    // Switches without an item in the dialog keep what the profile holds.
    EXPECT_EQ(alertInt("By Email"), -1);
    EXPECT_FALSE(dialog->testEmailButton()->isVisible());
    EXPECT_FALSE(dialog->testWebScriptButton()->isVisible());
}

TEST_F(AlertsSetupDlgTest, SwitchesShowTheirIntervalsAndSlidersKeepTheirRanges)
{
    // Stored before the dialog opens and never edited afterwards, so finding 90 at the end shows
    // that neither opening nor accepting puts the default back.
    WriteProfileInt(kAlerts, QStringLiteral("DNS Interval (min)"), 90);
    open();
    PropertyGridItem* whois = item("Domain Whois");
    clickCheckBox(whois);
    EXPECT_EQ(alertInt("Domain Whois"), 1);
    EXPECT_FALSE(item("Whois Interval (min)")->isHidden());
    EXPECT_EQ(item("Whois Interval (min)")->value(), QStringLiteral("1440"));

    struct Case
    {
        const char* caption;
        int slid;
        int stored;
    };
    // Values inside the range are stored as they are, the others at the nearest bound: 1 becomes 5
    // and 999999 becomes 129600 minutes, which is 90 days; 500 highlight days become 180.
    for (const Case& c : {Case{"Whois Interval (min)", 43200, 43200},
                          Case{"Whois Interval (min)", 1, 5},
                          Case{"Whois Interval (min)", 999999, 129600},
                          Case{"Expiry Highlight (Days)", 60, 60},
                          Case{"Expiry Highlight (Days)", 500, 180}}) {
        SCOPED_TRACE(c.caption);
        slide(item(c.caption), c.slid);
        EXPECT_EQ(alertInt(c.caption), c.stored);
    }

    clickCheckBox(whois);
    EXPECT_EQ(alertInt("Domain Whois"), 0);
    EXPECT_TRUE(item("Whois Interval (min)")->isHidden());

    // Reopening shows what was written.
    dialog->accept();
    open();
    // The last slide asked for 500 and was limited to 180, so 180 is what was stored.
    EXPECT_EQ(item("Expiry Highlight (Days)")->value(), QStringLiteral("180"));
    EXPECT_EQ(item("DNS Interval (min)")->value(), QStringLiteral("90"));
    EXPECT_EQ(dynamic_cast<PropertyGridBoolItem*>(item("Domain Whois"))->boolValue(), false);
}

TEST_F(AlertsSetupDlgTest, PasswordGoesToTheCredentialStoreOnly)
{
    open();
    const QString secret = QStringLiteral("s3cret-Pa55");
    commitText("SMTP Password", secret);
    // An ordinary value is committed the same way as a control: it must reach the profile, so the
    // password's absence there is not just a lack of writing.
    commitText("SMTP Server", QStringLiteral("mail.example.org"));
    EXPECT_EQ(ApiCredentialStore::instance().value(kAlerts, QStringLiteral("SMTP Password")),
              secret);
    EXPECT_EQ(GetProfileString(kAlerts, QStringLiteral("SMTP Server"), QString()),
              QStringLiteral("mail.example.org"));
    // Searches the raw bytes of each file below the profile directory, so the password would be
    // found under any key or section name.
    QDirIterator files(profile.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(secret.toUtf8())) << file.fileName().toStdString();
    }
}

TEST_F(AlertsSetupDlgTest, APasswordThatWouldNotReadBackIsRefusedAndTold)
{
    open();
    // Mixes Cyrillic, the euro sign and an emoji that takes two UTF-16 units; it must be kept
    // without a message and then serves as the previous value.
    const QString kept = QString::fromUtf8("пароль-€-🔑");
    commitText("SMTP Password", kept);
    EXPECT_TRUE(ui.prompter.messages.empty());

    // 1,400 rouble signs (outside Windows-1252) are 4,200 bytes of UTF-8:
    // more than the store keeps.
    const PropertyGridItem* edited = commitText("SMTP Password", QString(1400, QChar(0x20bd)));
    ASSERT_EQ(ui.prompter.messages.size(), 1U);
    EXPECT_TRUE(ui.prompter.messages[0].text.startsWith(
        QStringLiteral("\"SMTP Password\" was not saved and keeps its previous value.")))
        << ui.prompter.messages[0].text.toStdString();
    EXPECT_EQ(ApiCredentialStore::instance().value(kAlerts, QStringLiteral("SMTP Password")), kept);
    // The edited item goes back to the kept password too, so the grid does not show a value that
    // was refused.
    EXPECT_EQ(edited->value(), kept);
}

TEST_F(AlertsSetupDlgTest, TestMailReportsItsOutcome)
{
    SmtpPeer peer;
    const QString error = peer.start();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Cuts the SMTP time-outs to a twentieth so that a failing connection does not hold up the
    // test; the fixture's destructor restores the scale.
    CSmtp::SetTimeoutScale(0.05);
    const QString closedPort = QString::number(closedLoopbackPort());

    struct Case
    {
        QString server;
        QString port;
        QString message;
    };
    const QString local = QStringLiteral("127.0.0.1");
    const QString refused = QStringLiteral("Please fill in the SMTP server and port.");
    // Covers a delivery, a refused connection, an empty server and a port that is not a number.
    // The last two give the same message, which asks for the settings instead of reporting an SMTP
    // error.
    for (const Case& c :
         {Case{local, QString::number(peer.port(QStringLiteral("plain"))),
               QStringLiteral("Mail was sent.")},
          Case{local, closedPort, QStringLiteral("Unable to complete the mailing.\n\nLast Error: ")},
          Case{QString(), QStringLiteral("25"), refused},
          Case{local, QStringLiteral("25a"), refused}}) {
        SCOPED_TRACE(c.port.toStdString());
        WriteProfileString(kAlerts, QStringLiteral("SMTP Server"), c.server);
        WriteProfileString(kAlerts, QStringLiteral("SMTP Port"), c.port);
        WriteProfileString(kAlerts, QStringLiteral("SMTP Security"), QStringLiteral("None"));
        WriteProfileString(kAlerts, QStringLiteral("To Email"), QStringLiteral("me@example.org"));
        WriteProfileString(kAlerts, QStringLiteral("From Email"),
                           QStringLiteral("alerts@example.org"));
        // One fixture serves all four rounds, so earlier messages are dropped to keep the count of
        // one valid for each round.
        ui.prompter.messages.clear();
        open();
        dialog->OnTestEmail();
        ASSERT_EQ(ui.prompter.messages.size(), 1U);
        const QString shown = ui.prompter.messages[0].text;
        EXPECT_TRUE(shown.startsWith(c.message)) << shown.toStdString();
        if (c.message.startsWith(u"Unable")) {
            // The expected text ends at "Last Error: ", so a longer message means that a reason
            // was added.
            EXPECT_GT(shown.size(), c.message.size()) << "the SMTP error follows";
        }
    }
    // Only the first case reaches the peer, so the message waiting here is that one.
    const std::optional<SmtpPeer::Message> sent = peer.nextMessage(20000);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->rcptTos, QStringList{QStringLiteral("me@example.org")});
    EXPECT_TRUE(sent->data.contains("This is a test mail from"));
}

TEST_F(AlertsSetupDlgTest, TestPostWritesBlanksAsPercent20)
{
    // The first argument becomes the field name in front of "=". Only the blanks are encoded: line
    // breaks, "!" and the non-ASCII characters stay as they are.
    EXPECT_EQ(CAlertsSetupDlg::TestWebScriptBody(QStringLiteral("alerts"), false),
              QStringLiteral("alerts=Domain%20Alert%20Text\r\nJust%20Testing!\r\nSome%20Unicode%20"
                             "Text:%20\u00A5,\u0905,\u61A8,\u00FC\r\nUnicode%20symbols%20will%20"
                             "not%20display%20properly%20in%20text-only%20email."));
}

} // namespace
