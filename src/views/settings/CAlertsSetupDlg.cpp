/*
 * Edits the alert settings in a property grid and sends test messages with the stored values.
 * DoModal fills the grid through OnInitDialog and then runs the dialog. OnGridValueChanged saves
 * an item as soon as it is called for it, so closing the dialog has nothing left to store or
 * discard. It also shows or hides what depends on a switch, and OnInitDialog uses this to bring a
 * new grid into its starting state. The two test commands read the profile and the credential
 * store, not the grid, and so work with what was last saved.
 */
#include "views/settings/CAlertsSetupDlg.h"

#include "domaindata/AlertDispatcher.h"
#include "foundation/CEmailArray.h"
#include "foundation/Charset.h"
#include "foundation/HiddenText.h"
#include "platform/MessagePrompter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "services/ApiCredentialStore.h"
#include "shell/DialogPlacement.h"
#include "uikit/CProgressDlg.h"
#include "uikit/propertygrid/CXTPPropertyGridEx.h"
#include "uikit/propertygrid/PropertyGridBoolItem.h"
#include "uikit/propertygrid/PropertyGridCategory.h"
#include "uikit/propertygrid/PropertyGridNumberItem.h"
#include "views/settings/KeepCredentialItem.h"
#include "views/settings/SetupDialogGrid.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QThread>

#include <array>

namespace {

// Names both the profile section and the section of the credential store under which the password
// is kept.
const QString kAlertsSetupDlgSection = QStringLiteral("Alert Settings");
const QString kAlertsSetupDlgPlacement = QStringLiteral("Alert Setup Dialog");
constexpr int kGridId = 1053;
// 60 polls with a pause of 500 ms each make the 30 seconds named in kNoReplyText.
constexpr int kMaxPolls = 60;
constexpr int kPollMs = 500;

// The interval limits are in minutes: 129600 is 90 days of 1440 minutes.
constexpr int kMinInterval = 5;
constexpr int kMaxInterval = 129600;
constexpr int kMaxHighlightDays = 180;

/// Each switch and the item it shows and hides ("" for none).
constexpr std::array<std::pair<const char16_t*, const char16_t*>, 13> kAlertSwitchTable = {{
    {u"Domain Whois", u"Whois Interval (min)"},
    {u"By Email", u"Email Options"},
    {u"Web Script", u"Web Script Options"},
    {u"Ping Check", u"Ping Interval (min)"},
    {u"DNS / IP Check", u"DNS Interval (min)"},
    {u"Home Page Check", u"Http Interval (min)"},
    {u"Play Sound", u"Media File"},
    {u"Tray Popup", u""},
    {u"Disable On Failed Whois", u""},
    {u"On Domain Modifications", u""},
    {u"On Ping Failure", u""},
    {u"On Http Failure", u""},
    {u"On DNS Change", u""},
}};

constexpr std::array kTextKeys = {
    u"Script URL",        u"Script Post Variable",
    u"From Name",         u"From Email",
    u"To Name",           u"To Email",
    u"Subject",           u"SMTP Server",
    u"SMTP Port",         u"Header Message",
    u"Footer Message",    u"SMTP Login",
    u"SMTP Security",     u"Media File",
    u"Whois Search Text",
};

constexpr std::array kNumberKeys = {
    u"Whois Interval (min)", u"Ping Interval (min)",     u"DNS Interval (min)",
    u"Http Interval (min)",  u"Expiry Highlight (Days)",
};

const QString kSmtpPassword = QStringLiteral("SMTP Password");

const QString kTestWebText = QStringLiteral(
    "Domain Alert Text\r\nJust Testing!\r\nSome Unicode Text: \u00A5,\u0905,\u61A8,\u00FC\r\n"
    "Unicode symbols will not display properly in text-only email.");

const QString kNoReplyText = QStringLiteral(
    "I have not been able to complete the mailing after 30 seconds.\n\nThis doesn't mean "
    "that the test email failed. Please wait a few\nminutes and check to see if the email "
    "has been received.\n\nIf you are unable to receive any test mail, check your "
    "settings\nfor possible spelling errors or visit the website or help pages\nfor more "
    "information.\n\nIf SMTP email is not working for you, use the web-script method\nto "
    "send emails. It is more flexible and will always work.");

template <std::size_t N>
bool isOneOf(const QString& caption, const std::array<const char16_t*, N>& keys)
{
    for (const char16_t* key : keys)
        if (caption == QStringView(key))
            return true;
    return false;
}

QString profileText(const char* key, const QString& fallback = QString())
{
    return GetProfileString(kAlertsSetupDlgSection, QLatin1String(key), fallback);
}

PropertyGridNumberItem* addInterval(PropertyGridItem* parent, const QString& caption,
                                    const QString& description = QString())
{
    // The caption doubles as the profile key, so changing its wording would lose the stored value.
    // The default of 1440 minutes is one day.
    auto* item = parent->AddChildItem(new PropertyGridNumberItem(
        caption, GetProfileInt(kAlertsSetupDlgSection, caption, 1440), description));
    item->setRange(kMinInterval, kMaxInterval);
    return item;
}

void tell(const QString& text, MessageIcon icon)
{
    UiServices::prompter().showMessage(text, QStringLiteral("Alerts Setup"), MessageButtons::Ok,
                                       icon);
}

/// The port as a whole number of 1..65535; 0 for anything else.
int smtpPort(const QString& text)
{
    // " 587 " gives 587; "70000", "-1", "25a" and an empty text give 0, which OnTestEmail answers
    // with a warning instead of a mailing.
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && port > 0 && port <= 65535 ? port : 0;
}

} // namespace

CAlertsSetupDlg::CAlertsSetupDlg(QWidget* parent, std::shared_ptr<WorkerMailbox> mailbox)
    : QDialog(parent), m_grid(new CXTPPropertyGridEx),
      m_testEmail(new QPushButton(tr("&Test Email"))),
      m_testWebScript(new QPushButton(tr("Test Web Script"))), m_mailbox(std::move(mailbox))
{
    setObjectName(QStringLiteral("CAlertsSetupDlg"));
    setWindowTitle(tr("Alerts Setup"));
    m_grid->Create(this, kGridId, 0);
    m_grid->setNotifyTarget(this);
    auto* close = new QPushButton(tr("Close"));
    close->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_testEmail);
    buttons->addWidget(m_testWebScript, 1);
    buttons->addStretch();
    buttons->addWidget(close);
    LayOutSetupGridDialog(*this, m_grid, buttons);
    resize(460, 420);
    // Close accepts the dialog, but a rejected one keeps its changes too, as they are already
    // saved.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_testEmail, &QPushButton::clicked, this, &CAlertsSetupDlg::OnTestEmail);
    connect(m_testWebScript, &QPushButton::clicked, this, &CAlertsSetupDlg::OnTestWebScript);
}

CAlertsSetupDlg::~CAlertsSetupDlg()
{
    // Child widgets are deleted after this body has run, so the grid loses its target first;
    // otherwise it could notify a dialog that is already partly destroyed.
    m_grid->setNotifyTarget(nullptr);
}

void CAlertsSetupDlg::OnInitDialog()
{
    ApplySetupGridLook(*m_grid, 3, 0.35);
    m_grid->ShowToolBar(true);
    m_grid->ResetContent();
    buildGroups();
    // Replays each stored switch as if it had just changed, which hides the items under those that
    // are off. This has to follow buildGroups, because ApplyAlertSwitch skips a switch that it
    // does not find in the grid. The stored state is written back as 0 or 1 on the way.
    for (const auto& row : kAlertSwitchTable)
        ApplyAlertSwitch(QString::fromUtf16(row.first));
    RestoreDialogPlacement(*this, kAlertsSetupDlgPlacement);
    // Hidden last, because applying "By Email" or "Web Script" above would set the visibility of
    // these buttons.
    m_testEmail->hide();
    m_testWebScript->hide();
}

void CAlertsSetupDlg::buildGroups()
{
    PropertyGridCategory* alerts = m_grid->AddCategory(tr("Alerts"));
    const QString days = QStringLiteral("Expiry Highlight (Days)");
    auto* highlight = alerts->AddChildItem(
        new PropertyGridNumberItem(days, GetProfileInt(kAlertsSetupDlgSection, days, 30)));
    highlight->setRange(0, kMaxHighlightDays);
    alerts->expand();

    PropertyGridCategory* scans = m_grid->AddCategory(tr("Auto Lookups"));
    const QString whois = QStringLiteral("Domain Whois");
    auto* whoisSwitch = scans->AddChildItem(new PropertyGridBoolItem(
        whois, GetProfileInt(kAlertsSetupDlgSection, whois, 0) != 0,
        tr("Enable or disable automatic whois lookups. Don't do automatic high speed lookups.")));
    // The caption must be the one paired with the switch in kAlertSwitchTable, or the interval
    // would stay visible when the switch is turned off.
    addInterval(whoisSwitch, QStringLiteral("Whois Interval (min)"),
                tr("Don't do automatic whois lookups at high speeds. The ideal interval is 43200 "
                   "minutes (once a month) or more"));
    whoisSwitch->expand();
    const QString dns = QStringLiteral("DNS / IP Check");
    auto* dnsSwitch = scans->AddChildItem(
        new PropertyGridBoolItem(dns, GetProfileInt(kAlertsSetupDlgSection, dns, 0) != 0));
    addInterval(dnsSwitch, QStringLiteral("DNS Interval (min)"));
    dnsSwitch->expand();
    scans->expand();
}

int CAlertsSetupDlg::DoModal()
{
    // QDialog::exec knows nothing of OnInitDialog, so the grid is filled here; calling exec
    // directly would show it without its groups.
    OnInitDialog();
    return exec();
}

void CAlertsSetupDlg::done(int result)
{
    // Saved before the base class hides the dialog.
    SaveDialogPlacement(*this, kAlertsSetupDlgPlacement);
    QDialog::done(result);
}

void CAlertsSetupDlg::ApplyAlertSwitch(const QString& caption)
{
    if (PropertyGridItem* item = m_grid->FindItem(caption))
        OnGridValueChanged(item);
}

void CAlertsSetupDlg::OnGridValueChanged(PropertyGridItem* item)
{
    if (item == nullptr)
        return;
    const QString& caption = item->caption();
    // The order of the checks matters: a caption that is neither the password nor in one of the
    // two key lists falls through to the switch code, so a new text or number item needs an entry
    // in its list to be saved.
    if (caption == kSmtpPassword) {
        // The password goes to the credential store only, never into the profile.
        KeepCredentialItem(*item, kAlertsSetupDlgSection, kSmtpPassword,
                           QStringLiteral("Alerts Setup"));
        return;
    }
    if (isOneOf(caption, kTextKeys)) {
        WriteProfileString(kAlertsSetupDlgSection, caption, item->value());
        return;
    }
    if (isOneOf(caption, kNumberKeys)) {
        if (auto* number = dynamic_cast<PropertyGridNumberItem*>(item))
            WriteProfileInt(kAlertsSetupDlgSection, caption, number->number());
        return;
    }
    // From here on the item is taken as a switch; one that is not a boolean item counts as off.
    auto* check = dynamic_cast<PropertyGridBoolItem*>(item);
    const bool on = check != nullptr && check->boolValue();
    // This switch is not in kAlertSwitchTable, so the loop below would not save it.
    if (caption == u"Post as UTF-8")
        WriteProfileInt(kAlertsSetupDlgSection, caption, on ? 1 : 0);
    if (caption == u"By Email")
        m_testEmail->setVisible(on);
    if (caption == u"Web Script")
        m_testWebScript->setVisible(on);
    for (const auto& [key, dependant] : kAlertSwitchTable) {
        if (caption != QStringView(key))
            continue;
        WriteProfileInt(kAlertsSetupDlgSection, caption, on ? 1 : 0);
        // Turning "Domain Whois" off hides "Whois Interval (min)", and turning it on shows it
        // again. A row with an empty second caption, such as "Tray Popup", only has its state
        // saved, even if the grid were to find an item for the empty caption.
        if (PropertyGridItem* child = m_grid->FindItem(QString::fromUtf16(dependant));
            child != nullptr && *dependant != u'\0')
            child->setHiddenItem(!on);
    }
}

void CAlertsSetupDlg::OnTestEmail()
{
    const QString server = profileText("SMTP Server").trimmed();
    const QString portText = profileText("SMTP Port", QStringLiteral("25"));
    const int port = smtpPort(portText);
    // A port of 0 stands for text that smtpPort did not accept, so a bad port stops the test
    // before a job is made.
    if (server.isEmpty() || port == 0) {
        tell(tr("Please fill in the SMTP server and port."), MessageIcon::Warning);
        return;
    }
    CEmailArray jobs;
    jobs.AddEmail(profileText("Subject"), profileText("From Name"), profileText("From Email"),
                  profileText("To Name"), profileText("To Email"), QString(),
                  QStringLiteral("Hi\n\nThis is a test mail from %1").arg(GetProductTitle()),
                  server, profileText("Header Message"), profileText("Footer Message"),
                  profileText("SMTP Login"),
                  ApiCredentialStore::instance().value(kAlertsSetupDlgSection, kSmtpPassword),
                  profileText("SMTP Security", QStringLiteral("SSL")), port);

    CProgressDlg progress;
    progress.Create(this);
    progress.SetPos(0);
    progress.SetStatusText(tr("Attempting Email Delivery..."));
    progress.SetCancelText(tr("Please Wait"));
    QString status;
    int left = 1;
    for (int poll = 1; poll <= kMaxPolls; ++poll) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Cleared before each call, so that after the loop it holds only what the last poll
        // reported. A result of 0 or a non-empty status ends the polling; otherwise the job is
        // still open and is polled again.
        status.clear();
        left = jobs.StartPending(status);
        QGuiApplication::restoreOverrideCursor();
        // A failed job is told once and dropped from the list.
        if (left == 0 || !status.isEmpty())
            break;
        // This blocks the dialog's own thread, so the window takes no input until SetPos below.
        // Poll 1 sets position 0, poll 31 sets 50 and poll 60 sets 98.
        QThread::msleep(kPollMs);
        // One pass of the event loop per poll: SetPos makes it.
        progress.SetPos(100 * (poll - 1) / kMaxPolls);
    }
    progress.DestroyWindow();

    // A status text is reported as an error even when no job is left. With no text and a job still
    // open, the polls have run out, and the user is told that the outcome is unknown.
    if (status.isEmpty() && left == 0)
        tell(tr("Mail was sent."), MessageIcon::Information);
    else if (!status.isEmpty())
        tell(tr("Unable to complete the mailing.\n\nLast Error: ") + status.trimmed(),
             MessageIcon::Warning);
    else
        tell(kNoReplyText, MessageIcon::Warning);
}

QString CAlertsSetupDlg::TestWebScriptBody(const QString& variable, bool utf8)
{
    // With the variable "msg" the finished body starts with "msg=Domain%20Alert%20Text". The
    // replacement runs over the whole body, so spaces in the variable's name are changed too.
    QString body = variable + u'=' + kTestWebText;
    if (utf8)
        body = ToUtf8String(body);
    body.replace(u' ', QStringLiteral("%20"));
    return body;
}

void CAlertsSetupDlg::OnTestWebScript()
{
    const QString url = profileText("Script URL");
    const QString variable = profileText("Script Post Variable");
    // Without an address or a variable name nothing is posted, and no message is shown.
    if (url.isEmpty() || variable.isEmpty())
        return;
    const bool utf8 =
        GetProfileInt(kAlertsSetupDlgSection, QStringLiteral("Post as UTF-8"), 0) != 0;
    // The mailbox given to the constructor goes along with the post; this method itself shows
    // nothing about the outcome.
    AlertDispatcher::PostToWebScript(url, TestWebScriptBody(variable, utf8), m_mailbox);
}
