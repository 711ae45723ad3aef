/*
 * Runs whois queries and root-zone page requests on worker threads and shows their results in the
 * dialog. The steps build on each other: "Find" fills m_foundServer, "Find Search Token" queries
 * that server for a random name, the user enters the telling part of the reply as token, and
 * "Configure Whois" stores server and token. Without a found server the last two store or start
 * nothing. Both kinds of request go through runInBackground, whose m_workers list doubles as the
 * busy flag, so one runs at a time. Workers get copies and a shared result, while widgets are
 * touched on the dialog's thread only.
 */
#include "views/settings/CPopWhoisDlg.h"

#include "foundation/CHttpGet.h"
#include "foundation/HtmlHelpers.h"
#include "foundation/HttpGetSync.h"
#include "foundation/IdnEncoding.h"
#include "foundation/OpenUrlInBrowser.h"
#include "foundation/SiteLinks.h"
#include "foundation/TextHelpers.h"
#include "lookup/HostNameCheck.h"
#include "lookup/TrimCharacters.h"
#include "lookup/WhoisQuery.h"
#include "lookup/WhoisServerSettings.h"
#include "lookup/WhoisServerTable.h"
#include "platform/MessagePrompter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "shell/DialogPlacement.h"
#include "uikit/CPersistentComboBox.h"
#include "uikit/CReadOnlyEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("Whois Diagnostics");
const QString kPlacementKey = QStringLiteral("Pop WhoisDialog");
const QString kRequestTag = QStringLiteral("WHOIS::::SERVER");
const QString kDefaultRootZoneBase = QStringLiteral("https://www.iana.org");
const QString kNotFound = QStringLiteral("Not Found!");
// What "Find" trims from both ends of the typed TLD.
const QString kTldPunctuation = QStringLiteral(" \r\n\t.;*()}{[]\"'+=");
constexpr int kRememberedEntries = 100;
constexpr int kWhoisPort = 43;
constexpr quint32 kPageByteCap = 20480;
constexpr int kDefaultHttpTimeoutSecs = 180;

/// The root-zone database's base address; only an https address is used.
QString rootZoneBase()
{
    // The setting can replace the address but not the scheme: a value that does not begin with
    // https, an empty one included, gives way to the default.
    QString base = GetProfileString(kSettingsSection, QStringLiteral("Root Zone Database URL"),
                                    kDefaultRootZoneBase)
                       .trimmed();
    if (!base.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        base = kDefaultRootZoneBase;
    // RootZonePageUrl adds a path that begins with "/", so trailing slashes go, however many there
    // are.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

/// A link label's text: the address as a link when it is a web address.
QString linkText(const QString& address)
{
    // The address comes from a downloaded page and ends up in a rich-text label. It becomes a link
    // only with a host and an http or https scheme; other text is shown escaped, so markup in it
    // has no effect. The link target is the encoded form, the visible text the address as found.
    const QUrl url(address, QUrl::StrictMode);
    const bool web =
        url.isValid() && !url.host().isEmpty() &&
        (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    if (!web)
        return address.toHtmlEscaped();
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(QString::fromUtf8(url.toEncoded()).toHtmlEscaped(), address.toHtmlEscaped());
}

void inform(const QString& text, MessageIcon icon = MessageIcon::Information)
{
    UiServices::prompter().showMessage(text, kCaption, MessageButtons::Ok, icon);
}

} // namespace

CPopWhoisDlg::CPopWhoisDlg(QWidget* parent)
    : QDialog(parent), m_query(new CPersistentComboBox), m_server(new CPersistentComboBox),
      m_go(new QPushButton(QStringLiteral("Go"))), m_reply(new CReadOnlyEdit), m_tld(new QLineEdit),
      m_find(new QPushButton(QStringLiteral("Find"))),
      m_foundLabel(new QLabel(QStringLiteral("*"))),
      m_registrationLink(new QLabel(QStringLiteral("*"))), m_token(new QLineEdit),
      m_helpLink(new QLabel), m_cancel(std::make_shared<std::atomic<bool>>(false))
{
    setWindowTitle(kCaption);
    setSizeGripEnabled(true);
    m_query->setEditable(true);
    m_server->setEditable(true);
    m_reply->SetColors(0x000000, 0xFFFFFF);
    m_reply->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_reply->setMinimumSize(560, 260);
    // This label can show text taken from the page, such as a refused server name. Plain format
    // keeps Qt from reading markup in it, whereas the registration label is rich text and depends
    // on the escaping in linkText.
    m_foundLabel->setTextFormat(Qt::PlainText);
    m_foundLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel* label : {m_foundLabel, m_registrationLink})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_registrationLink->setTextFormat(Qt::RichText);
    m_helpLink->setTextFormat(Qt::RichText);
    // The opener tells the user when no browser takes the address.
    for (QLabel* link : {m_registrationLink, m_helpLink})
        connect(link, &QLabel::linkActivated, this,
                [](const QString& address) { OpenUrlInBrowser(address); });

    auto* lookup = new QGroupBox(QStringLiteral("Whois Lookup"));
    auto* lookupGrid = new QGridLayout(lookup);
    lookupGrid->addWidget(new QLabel(QStringLiteral("Query:")), 0, 0);
    lookupGrid->addWidget(m_query, 0, 1);
    lookupGrid->addWidget(m_go, 0, 2);
    lookupGrid->addWidget(new QLabel(QStringLiteral("Whois Server:")), 1, 0);
    lookupGrid->addWidget(m_server, 1, 1, 1, 2);
    lookupGrid->addWidget(m_reply, 2, 0, 1, 3);
    auto* tokenButton = new QPushButton(QStringLiteral("Find Search Token"));
    auto* tokenHint = new QLabel(QStringLiteral(
        "Lookup a random domain (that is unlikely to be registered) to find the search token."));
    tokenHint->setWordWrap(true);
    lookupGrid->addWidget(tokenButton, 3, 0);
    lookupGrid->addWidget(tokenHint, 3, 1, 1, 2);
    lookupGrid->setColumnStretch(1, 1);
    lookupGrid->setRowStretch(2, 1);

    auto* findGroup = new QGroupBox(QStringLiteral(
        "Find Whois Server (don't use for second level domains like uk.com,  eu.net, etc.)"));
    auto* findGrid = new QGridLayout(findGroup);
    findGrid->addWidget(new QLabel(QStringLiteral("Enter only the TLD or ccTLD below")), 0, 0);
    findGrid->addWidget(m_registrationLink, 0, 1, 1, 2);
    findGrid->addWidget(m_tld, 1, 0);
    findGrid->addWidget(m_find, 1, 1);
    findGrid->addWidget(m_foundLabel, 1, 2);
    findGrid->addWidget(new QLabel(QStringLiteral("Search Token for Whois Setup")), 2, 0);
    findGrid->addWidget(m_token, 3, 0, 1, 2);
    auto* configure = new QPushButton(QStringLiteral("Configure Whois"));
    findGrid->addWidget(configure, 3, 2);
    findGrid->setColumnStretch(0, 1);
    findGrid->setColumnStretch(2, 1);

    // The widgets above are created without a parent; adding the groups to this layout makes the
    // dialog their owner, and it deletes them with itself.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lookup, 1);
    layout->addWidget(findGroup);
    layout->addWidget(m_helpLink);
    m_find->setDefault(true);

    connect(m_go, &QPushButton::clicked, this, &CPopWhoisDlg::OnWhoisGo);
    connect(m_find, &QPushButton::clicked, this, &CPopWhoisDlg::OnFindWhoisServer);
    connect(tokenButton, &QPushButton::clicked, this, &CPopWhoisDlg::OnFindSearchToken);
    connect(configure, &QPushButton::clicked, this, &CPopWhoisDlg::OnConfigureWhois);
}

// Closing the dialog does not stop a worker; this destructor does. The wait has no time limit, so
// work given to runInBackground has to end by itself or heed m_cancel. A QThread must not be
// deleted while it runs, hence the wait before each delete. The completions of these workers no
// longer run, as no events are handled here and Qt drops queued calls to a destroyed receiver.
CPopWhoisDlg::~CPopWhoisDlg()
{
    m_cancel->store(true);
    for (QThread* worker : m_workers) {
        worker->wait();
        delete worker;
    }
}

int CPopWhoisDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CPopWhoisDlg::OnInitDialog()
{
    m_query->Init(QStringLiteral("Pop Whois Query"), kRememberedEntries, true);
    m_server->Init(QStringLiteral("Pop Whois Server"), kRememberedEntries, true);
    // Init comes first and the texts are cleared after it, so both boxes open blank whatever Init
    // put into them.
    m_query->setEditText(QString());
    m_server->setEditText(QString());
    RestoreDialogPlacement(*this, kPlacementKey);
    // BuildSitePageUrl works in place: the base address goes in and the page address comes out in
    // the same string.
    QString help = GetSiteBaseUrl();
    BuildSitePageUrl(QStringLiteral("whoisdiag"), help);
    m_helpLink->setText(QStringLiteral("<a href=\"%1\">How to use this whois diagnostic tool</a>")
                            .arg(help.toHtmlEscaped()));
}

void CPopWhoisDlg::done(int result)
{
    SaveDialogPlacement(*this, kPlacementKey);
    QDialog::done(result);
}

// `work` runs off the dialog's thread and must not touch widgets or members; the callers pass it
// copies and shared pointers instead. `finished` is queued to this thread, because the dialog is
// the context object of the connection.
void CPopWhoisDlg::runInBackground(std::function<void()> work, std::function<void()> finished)
{
    QThread* worker = QThread::create(std::move(work));
    m_workers.push_back(worker);
    connect(worker, &QThread::finished, this, [this, worker, finished = std::move(finished)] {
        // The worker leaves the list before `finished` runs, so isBusy() can already be false in
        // there and in slots of workDone, and a new request may start from them. deleteLater frees
        // the thread object once control is back in the event loop.
        std::erase(m_workers, worker);
        worker->deleteLater();
        finished();
        Q_EMIT workDone();
    });
    worker->start();
}

void CPopWhoisDlg::SplitServerAndPort(const QString& text, QString& server, int& port)
{
    port = kWhoisPort;
    // Trimming first keeps a leading blank from being taken for the separator. "whois.example
    // 4343" splits at its first blank into "whois.example" and 4343, the second blank being
    // trimmed off the port; "whois.example" alone keeps 43, and so does "whois.example -1".
    server = text.trimmed();
    const qsizetype blank = server.indexOf(u' ');
    if (blank < 0)
        return;
    const QString portText = server.mid(blank + 1).trimmed();
    server = server.left(blank).trimmed();
    if (!portText.isEmpty())
        port = portText.toInt();
    if (port < 0)
        port = kWhoisPort;
}

void CPopWhoisDlg::OnWhoisGo()
{
    QString query = m_query->currentText();
    QString serverText = m_server->currentText();
    // Both boxes take their entry before the test, so a refusal by one does not keep the other's
    // text out of its history. Entries are also added while another request is running, though no
    // query starts then.
    const bool queryKept = m_query->AddEntry(query);
    const bool serverKept = m_server->AddEntry(serverText);
    if (!queryKept || !serverKept || query.isEmpty() || serverText.isEmpty() || isBusy())
        return;
    QString server;
    int port = kWhoisPort;
    // The check below sees the host part only, so a port after the blank does not make the text
    // invalid.
    SplitServerAndPort(serverText, server, port);
    // A server text goes into a connection: only host names get there.
    if (!IsValidWhoisServerText(server)) {
        inform(QStringLiteral("\"%1\" is not a valid whois server name.").arg(server),
               MessageIcon::Warning);
        return;
    }
    m_go->setEnabled(false);
    setCursor(Qt::BusyCursor);
    struct Result
    {
        bool ok = false;
        QString reply;
        WhoisQueryStatus status;
    };
    // Worker and completion share this object, so neither has to outlive the other. The worker
    // fills it, and the completion reads it after the thread has finished, which makes a lock
    // unnecessary.
    auto result = std::make_shared<Result>();
    runInBackground(
        [result, query, server, port, cancel = m_cancel] {
            // The status holds a bare pointer to the flag; the lambda's own shared pointer keeps
            // the flag alive for as long as the query runs.
            result->status.cancel = cancel.get();
            result->ok = QueryWhoisServer(query, server, QString(), result->reply, port,
                                          kWhoisReceiveTimeoutMs, &result->status);
        },
        [this, result] {
            m_go->setEnabled(true);
            unsetCursor();
            // A failed query leaves the previous reply in place and shows a message only if the
            // status carries a text.
            if (result->ok) {
                QString reply = result->reply;
                reply.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                m_reply->setPlainText(reply);
            } else if (!result->status.failure.isEmpty()) {
                inform(result->status.failure, MessageIcon::Warning);
            }
        });
}

QString CPopWhoisDlg::RootZoneTld(const QString& text)
{
    // Punctuation goes before the last label is taken; otherwise a closing dot would leave an
    // empty label. "(.co.uk)" becomes "co.uk" and then "uk".
    QString tld = TrimCharacters(text, kTldPunctuation);
    if (tld.isEmpty())
        return QString();
    tld = tld.section(u'.', -1);
    QString ascii;
    // A label that cannot be encoded is passed on in lower case; OnFindWhoisServer then decides
    // with IsValidHostName whether it can be asked for.
    if (!EncodeIdnDomain(tld, ascii))
        ascii = tld.toLower();
    return ascii;
}

QString CPopWhoisDlg::RootZonePageUrl(const QString& base, const QString& tld)
{
    return base + QStringLiteral("/domains/root/db/") + tld + QStringLiteral(".html");
}

void CPopWhoisDlg::ParseRootZonePage(const QString& page, QString& server, QString& address)
{
    server.clear();
    address.clear();
    const QString body = page.trimmed();
    // Each value is the rest of the line after its bold label. A missing label leaves the output
    // as cleared above, so the caller sees an empty text.
    ExtractBetween(body, QStringLiteral("<b>WHOIS Server:</b>"), QStringLiteral("\n"), server);
    server = server.trimmed();
    if (ExtractBetween(body, QStringLiteral("<b>URL for registration services:</b>"),
                       QStringLiteral("\n"), address)) {
        // Tags go before entities are decoded. The other way round, an encoded "less than" sign in
        // the text would turn into the start of a tag and be stripped with what follows.
        StripTags(address);
        DecodeHtmlEntities(address);
        address = address.trimmed();
    }
}

// Earlier results are cleared before the checks, so a new TLD is never paired with the server of
// an old one, even when the search cannot start. The trimmed text is put back into the field
// because OnFindSearchToken uses it from there unchanged.
void CPopWhoisDlg::OnFindWhoisServer()
{
    const QString entered = TrimCharacters(m_tld->text(), kTldPunctuation);
    m_tld->setText(entered);
    m_foundServer.clear();
    m_registrationAddress.clear();
    m_token->clear();
    showFoundServer();
    const QString tld = RootZoneTld(entered);
    // A TLD that is not a host-name label has no page to ask for.
    if (tld.isEmpty() || isBusy())
        return;
    if (!IsValidHostName(tld)) {
        m_foundLabel->setText(kNotFound);
        return;
    }
    m_find->setEnabled(false);
    m_foundLabel->setText(QStringLiteral("Searching..."));
    struct Result
    {
        bool ok = false;
        QString page;
    };
    auto result = std::make_shared<Result>();
    // Address and timeout are read from the profile here, on the dialog's thread, and the worker
    // gets copies.
    const QString url = RootZonePageUrl(rootZoneBase(), tld);
    const int timeoutSecs =
        GetProfileInt(kSettingsSection, QStringLiteral("HTTP Timeout"), kDefaultHttpTimeoutSecs);
    runInBackground(
        [result, url, timeoutSecs, cancel = m_cancel] {
            // The request is created, run and destroyed within the worker; only the page text and
            // the outcome leave it.
            auto request = std::make_unique<CHttpGet>();
            request->SetRequestTag(kRequestTag);
            request->SetExpectedContentType(QStringLiteral("text/html"));
            request->setByteCap(kPageByteCap);
            request->SetUrl(url);
            // At least one second is allowed: a stored 0 or negative value gives 1000 ms, the
            // default 180 gives 180000 ms.
            const std::unique_ptr<CHttpGet> done = RunHttpGetSync(
                std::move(request), quint32(std::max(1, timeoutSecs)) * 1000, {}, cancel.get());
            // No returned request counts as a failure, just like one with an error text.
            result->ok = done && done->GetErrorText().isEmpty();
            if (result->ok)
                result->page = done->replyText();
        },
        [this, result] {
            m_find->setEnabled(true);
            showRootZoneResult(result->ok, result->page);
        });
}

void CPopWhoisDlg::showRootZoneResult(bool ok, const QString& page)
{
    m_foundServer.clear();
    m_registrationAddress.clear();
    // Cleared again, because a token may have been typed while the search was running.
    m_token->clear();
    if (!ok) {
        // showFoundServer overwrites the label, so "Not Found!" has to be set after it.
        showFoundServer();
        m_foundLabel->setText(kNotFound);
        return;
    }
    QString server;
    ParseRootZonePage(page, server, m_registrationAddress);
    // The registration link is shown before the server is judged, so it appears even when the page
    // names no server or an unusable one.
    showFoundServer();
    if (server.isEmpty())
        return;
    // The page is outside input: only a host name becomes a server.
    if (!IsValidHostName(server)) {
        m_foundLabel->setText(QStringLiteral("Not a valid host name: ") + server);
        return;
    }
    // Set only past the host-name check. In the cases above it stays empty, which keeps "Find
    // Search Token" and "Configure Whois" from using the result.
    m_foundServer = server;
    m_foundLabel->setText(server);
    m_server->setEditText(server);
}

void CPopWhoisDlg::showFoundServer()
{
    m_foundLabel->setText(m_foundServer);
    m_registrationLink->setText(linkText(m_registrationAddress));
}

void CPopWhoisDlg::OnFindSearchToken()
{
    const QString tld = m_tld->text();
    if (tld.isEmpty() || m_foundServer.isEmpty())
        return;
    // The random part and "rnd" form a single label in front of the typed text. For "co.uk" the
    // query is a name under "co.uk", although the server was found on the page for "uk".
    m_query->setEditText(RandomString(20) + QStringLiteral("rnd.") + tld);
    m_server->setEditText(m_foundServer);
    // The query starts from the event loop after this handler has returned. It takes its input
    // from the two boxes, so they must be filled before.
    QTimer::singleShot(0, this, &CPopWhoisDlg::OnWhoisGo);
}

void CPopWhoisDlg::OnConfigureWhois()
{
    const QString token = m_token->text();
    // Only blanks and dots are trimmed, and the rest is kept whole: "co.uk" is configured as
    // "co.uk", not as "uk".
    const QString tld = TrimCharacters(m_tld->text(), QStringLiteral(" \r\n\t."));
    if (token.isEmpty() || m_foundServer.isEmpty() || tld.isEmpty()) {
        inform(QStringLiteral("Missing Whois Server, TLD and or Search Token"),
               MessageIcon::Warning);
        return;
    }
    const std::shared_ptr<WhoisServerTable> table = WhoisServerTable::current();
    if (!table)
        return;
    WhoisServerSettings settings = WhoisServerSettings::current();
    // The table is asked by domain, so a random name under the TLD stands in for one. The answer
    // "unknown" means that no server is configured yet.
    const QString current =
        table->GetWhoisServerForDomain(RandomString(10) + QLatin1Char('.') + tld);
    const bool known = current.compare(QStringLiteral("unknown"), Qt::CaseInsensitive) != 0;
    QString currentToken;
    if (known) {
        currentToken = settings.GetServerSearchToken(current);
        // Host names are compared without regard to case, the token exactly, so a token that
        // differs only in case is still offered as a change.
        if (current.compare(m_foundServer, Qt::CaseInsensitive) == 0 && currentToken == token) {
            inform(QStringLiteral("This TLD is already configured with the same settings."));
            return;
        }
    }
    QString question =
        QStringLiteral("Configure the following?\n\nTLD: %1\n\nNew Whois Server: %2\nNew Search "
                       "Token: %3")
            .arg(tld, m_foundServer, token);
    if (known)
        question += QStringLiteral("\n\nCurrent Settings are\n\nWhois Server: %1\nSearch Token: "
                                   "%2\n\nIf the current settings are working, it is safer to "
                                   "leave it as it is.")
                        .arg(current, currentToken);
    // No and Cancel have the same effect: nothing is stored.
    if (UiServices::prompter().showMessage(question, kCaption, MessageButtons::YesNoCancel,
                                           MessageIcon::Question) != MessageAnswer::Yes)
        return;
    table->SetWhoisServerForTld(tld, m_foundServer);
    // The token is stored by server, not by TLD, so it also applies to other TLDs that use the
    // same server.
    settings.SetServerSearchToken(m_foundServer, token);
}
