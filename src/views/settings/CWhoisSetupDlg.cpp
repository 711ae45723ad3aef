/*
 * Shows and edits whois lookup settings in a property grid, either by TLD or for one fixed server.
 * OnInitDialog builds the grid, fills the TLD list and loads the values; after that, selecting a
 * TLD calls LoadServerSettings, and editing a row calls OnGridValueChanged, which writes the
 * change and loads again. Both directions go through currentServer, which turns selectedTld or
 * server into the name the settings are stored under. The captions of the setting rows double as
 * storage keys. Set mode, server and selectedTld before DoModal or OnInitDialog runs.
 */
#include "views/settings/CWhoisSetupDlg.h"

#include "lookup/CompanyProfileStore.h"
#include "lookup/HostNameCheck.h"
#include "lookup/WhoisServerSettings.h"
#include "lookup/WhoisServerTable.h"
#include "platform/MessagePrompter.h"
#include "platform/ProfileStore.h"
#include "platform/UiServices.h"
#include "shell/DialogPlacement.h"
#include "uikit/propertygrid/CXTPPropertyGridEx.h"
#include "uikit/propertygrid/PropertyGridCategory.h"
#include "uikit/propertygrid/PropertyGridEnumItem.h"
#include "uikit/propertygrid/PropertyGridNumberItem.h"
#include "views/settings/SetupDialogGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString kWhoisSetupDlgPlacementKey = QStringLiteral("Whois Setup Dialog");
// LoadServerSettings finds the rows by these captions, and OnGridValueChanged recognises an edit
// of either server row by them.
const QString kTld = QStringLiteral("TLD");
const QString kRdapServer = QStringLiteral("RDAP Server");
const QString kWhoisServer = QStringLiteral("Whois Server");

// No length is passed, so the name is read up to its terminating null and must have one.
QString key(const char16_t* name)
{
    return QString::fromUtf16(name);
}

// Rows whose value OnGridValueChanged stores unchanged as text. An edit to a setting row that is
// in none of these three lists is dropped.
const QStringList& textSettings()
{
    using namespace WhoisServerKeys;
    static const QStringList keys = {key(kCommandLine),   key(kSearchToken),   key(kDateFormat),
                                     key(kCleanupToken1), key(kCleanupToken2), key(kHttpProxy)};
    return keys;
}

// Rows stored with writeInt. Their grid items must be PropertyGridNumberItem, or the edit is not
// written.
const QStringList& numberSettings()
{
    using namespace WhoisServerKeys;
    static const QStringList keys = {key(kPort), key(kMaxConnections), key(kInterval)};
    return keys;
}

// This one list drives the building, loading and saving of the token rows, so a token added here
// needs no other change in the dialog.
const QStringList& tokenItems()
{
    static const QStringList keys = {
        QStringLiteral("Expiry Date Token"),
        QStringLiteral("Created Date Token"),
        QStringLiteral("Updated Date Token"),
        QStringLiteral("Registrar Token"),
        QStringLiteral("Status Token"),
        QStringLiteral("Owner Token"),
        QStringLiteral("Admin Email Token"),
        QStringLiteral("Tech Email Token"),
        QStringLiteral("Billing Email Token"),
        QStringLiteral("Domain ID Token"),
        QStringLiteral("Name Server Token"),
        QStringLiteral("Organization Token"),
        QStringLiteral("Country Token"),
        QStringLiteral("Whois Server Token"),
        QStringLiteral("Registrant Address Token"),
        QStringLiteral("Admin Phone Token"),
        QStringLiteral("Registrant Email Token"),
        QStringLiteral("Deletion Date Token"),
    };
    return keys;
}

} // namespace

// m_store is declared before m_table and m_settings in the class, so it is ready when they are
// built from it. The choice of table tests the store argument, not m_store: without an argument
// the dialog works on the current table, otherwise on a new one over the given store.
CWhoisSetupDlg::CWhoisSetupDlg(QWidget* parent, std::shared_ptr<ProfileStore> store)
    : QDialog(parent), m_store(store ? store : CurrentCompanyStore()),
      m_table(store ? std::make_shared<WhoisServerTable>(m_store) : WhoisServerTable::current()),
      m_settings(std::make_unique<WhoisServerSettings>(m_store)), m_list(new QListWidget),
      m_grid(new CXTPPropertyGridEx), m_newTld(new QLineEdit), m_add(new QPushButton(tr("Add"))),
      m_delete(new QPushButton(tr("Delete Selected"))), m_close(new QPushButton(tr("Close")))
{
    setWindowTitle(tr("Domain Whois Setup"));
    setObjectName(QStringLiteral("WhoisSetupDlg"));
    m_list->setObjectName(QStringLiteral("tldList"));
    m_newTld->setObjectName(QStringLiteral("newTld"));
    m_grid->Create(this, 1050, 0);
    // Makes Enter in the new TLD field trigger Add.
    m_add->setDefault(true);
    // The list, the edit field and the buttons are created without a parent. Placing them in this
    // layout makes the dialog their owner, so nothing here deletes them.
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0);
    layout->addWidget(m_grid, 0, 1);
    layout->setColumnStretch(1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_newTld);
    bottom->addWidget(m_add);
    bottom->addWidget(m_delete);
    bottom->addStretch(1);
    bottom->addWidget(m_close);
    layout->addLayout(bottom, 1, 0, 1, 2);
    m_list->setFixedWidth(150);
    // fillTldList and selectTld block this signal, so changes made through them do not arrive here
    // and their callers load the grid themselves.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { OnTldSelChange(); });
    connect(m_add, &QPushButton::clicked, this, [this] { OnAddTld(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDeleteTld(); });
    // Edits are already stored at this point, so closing has only the window placement left to
    // save, which done takes care of.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    resize(760, 640);
}

CWhoisSetupDlg::~CWhoisSetupDlg()
{
    // The grid is a child widget and is destroyed only after this destructor has run. A
    // notification sent then would reach an object whose own part is already gone.
    m_grid->setNotifyTarget(nullptr);
}

int CWhoisSetupDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CWhoisSetupDlg::OnInitDialog()
{
    // A second run would add all the categories and rows again. For the same reason, changing mode
    // after the first run does not rebuild the grid or show the hidden widgets.
    if (m_initialised)
        return;
    m_initialised = true;
    ApplySetupGridLook(*m_grid, 4, 0.35);
    m_grid->SetVariableItemsHeight(true);
    buildGrid();
    // Set only once the rows exist, so that adding them cannot be taken for edits by the user.
    m_grid->setNotifyTarget(this);
    if (mode != EditorMode) {
        for (QWidget* w : std::initializer_list<QWidget*>{m_list, m_newTld, m_add, m_delete})
            w->hide();
    }
    fillTldList();
    // Limited to the editor because selectTld overwrites selectedTld, which the caller has set in
    // TldMode.
    if (mode == EditorMode && m_list->count() > 0)
        selectTld(0);
    LoadServerSettings();
    RestoreDialogPlacement(*this, kWhoisSetupDlgPlacementKey);
}

void CWhoisSetupDlg::buildGrid()
{
    const bool serverMode = mode == ServerMode;
    PropertyGridCategory* first = m_grid->AddCategory(
        serverMode ? QStringLiteral("The Whois Server") : QStringLiteral("TLD & RDAP/Whois Server"),
        QStringLiteral("RDAP settings will always over-ride any whois settings"));
    // In ServerMode this row does not exist, and LoadServerSettings skips captions it cannot find.
    if (!serverMode)
        first->AddChildItem(new PropertyGridItem(kTld, QString(), QStringLiteral("The TLD")))
            ->setReadOnly(true);
    first
        ->AddChildItem(new PropertyGridItem(
            kRdapServer, QString(),
            QStringLiteral("The RDAP server to use for this TLD. Leave this empty to use Whois.")))
        ->setReadOnly(serverMode);
    first->AddChildItem(new PropertyGridItem(
        kWhoisServer, QString(),
        QStringLiteral("The functional RDAP/whois server that will be used to lookup this TLD.")));

    using namespace WhoisServerKeys;
    PropertyGridCategory* essential = m_grid->AddCategory(QStringLiteral("Essential Settings"));
    essential->AddChildItem(
        new PropertyGridItem(key(kCommandLine), QString(),
                             QStringLiteral("Optional query prefix / command line argument.")));
    // The numbers given to the number rows are starting values; OnInitDialog loads the server's
    // own settings over them.
    essential->AddChildItem(new PropertyGridNumberItem(
        key(kPort), 43,
        QStringLiteral("The whois port. Normally this is 43 and is applicable only for TLDs that "
                       "only have a functioning whois server.")));
    essential->AddChildItem(new PropertyGridItem(
        key(kSearchToken), QString(),
        QStringLiteral("The token text string present in whois record when the domain is not "
                       "registered. Applicable only when Whois is used.")));
    auto* dateFormat = new PropertyGridEnumItem(
        key(kDateFormat), QStringLiteral("Applicable only when Whois is used."));
    // Auto has to stay among the choices, because LoadServerSettings shows it when no format is
    // stored.
    dateFormat->addConstraint(QStringLiteral("Auto"), 1);
    dateFormat->addConstraint(QStringLiteral("mmdd"), 2);
    dateFormat->addConstraint(QStringLiteral("ddmm"), 3);
    essential->AddChildItem(dateFormat);

    PropertyGridCategory* connection = m_grid->AddCategory(QStringLiteral("Connection Settings"));
    connection->AddChildItem(new PropertyGridNumberItem(
        key(kMaxConnections), 1,
        QStringLiteral("The maximum number of simultaneous connections that can be made to the "
                       "whois server.")));
    connection->AddChildItem(new PropertyGridNumberItem(
        key(kInterval), 10,
        QStringLiteral("The minimum delay between two connections to the server.")));

    PropertyGridCategory* format = m_grid->AddCategory(QStringLiteral("Whois Record Formatting"));
    format->AddChildItem(new PropertyGridItem(
        key(kCleanupToken1), QString(),
        QStringLiteral("Used to cleanup the whois data record by removing the text to the left "
                       "of this token string.")));
    format->AddChildItem(new PropertyGridItem(
        key(kCleanupToken2), QString(),
        QStringLiteral("Used to cleanup the whois data record by removing the text to the right "
                       "of this token string.")));

    PropertyGridCategory* tokens = m_grid->AddCategory(QStringLiteral("Data Extraction Tokens"));
    for (const QString& token : tokenItems())
        tokens->AddChildItem(new PropertyGridItem(token))->setMultiLine(3);

    PropertyGridCategory* alternate = m_grid->AddCategory(QStringLiteral("Alternate Whois"));
    alternate->AddChildItem(new PropertyGridItem(
        key(kHttpProxy), QString(),
        QStringLiteral("Alternate whois lookup from a web server. You will need to specify the "
                       "http path to the script. Any {D} in the script path will be replaced with "
                       "the actual domain name.")));

    for (PropertyGridItem* item : m_grid->allItems()) {
        if (item->isCategory())
            item->expand();
    }
}

void CWhoisSetupDlg::fillTldList()
{
    QStringList tlds;
    m_table->LoadWhoisTldList(tlds);
    // Clearing the list could otherwise fire currentRowChanged and load the grid while the list is
    // empty or half filled.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    m_list->addItems(tlds);
}

// Moves the selection without loading the grid, so callers follow it with LoadServerSettings. A
// row outside the list, such as -1 for an empty one, leaves selectedTld empty.
void CWhoisSetupDlg::selectTld(int row)
{
    const QSignalBlocker quiet(m_list);
    m_list->setCurrentRow(row);
    selectedTld = row >= 0 && row < m_list->count() ? m_list->item(row)->text() : QString();
}

void CWhoisSetupDlg::currentServer(bool byTld, QString& whoisServer, QString& rdapAddress) const
{
    // Loading passes false and goes by the mode; saving passes true and goes by whether a TLD is
    // set. With no TLD set, a save therefore falls back to server, and if that is empty too,
    // OnGridValueChanged writes no server settings.
    const bool useTld = byTld ? !selectedTld.isEmpty() : mode != ServerMode;
    if (!useTld) {
        whoisServer = server;
        rdapAddress.clear();
        return;
    }
    // The lookups take a domain name, not a TLD, so a dummy label is put in front: "co.uk" is
    // looked up as "domain.co.uk".
    const QString name = QStringLiteral("domain.") + selectedTld;
    whoisServer = m_table->GetWhoisServerForDomain(name);
    rdapAddress = m_table->rdap().GetRdapServer(name);
}

void CWhoisSetupDlg::LoadServerSettings()
{
    // In the editor the list decides which TLD is current, which is why OnTldSelChange only has to
    // call this method. The other modes keep what the caller set.
    if (mode == EditorMode) {
        const QListWidgetItem* current = m_list->currentItem();
        selectedTld = current ? current->text() : QString();
    }
    QString whoisServer;
    QString rdapAddress;
    currentServer(false, whoisServer, rdapAddress);
    const auto set = [this](const QString& caption, const QString& value) {
        if (PropertyGridItem* item = m_grid->FindItem(caption))
            item->setValue(value);
    };
    set(kTld, selectedTld);
    set(kWhoisServer, whoisServer);
    set(kRdapServer, rdapAddress);
    // The whois server can be edited only while no RDAP address is set. As each stored edit loads
    // the grid again, clearing the RDAP row unlocks this one at once.
    if (PropertyGridItem* item = m_grid->FindItem(kWhoisServer))
        item->setReadOnly(mode == ServerMode || !rdapAddress.isEmpty());

    using namespace WhoisServerKeys;
    // These settings are read by whois server, not by TLD, so TLDs that share a server show the
    // same values, and editing them for one changes them for the others.
    WhoisServerSettings& s = *m_settings;
    set(key(kSearchToken), s.GetServerSearchToken(whoisServer));
    set(key(kCommandLine), s.GetServerCommandLine(whoisServer));
    set(key(kPort), QString::number(s.GetServerPort(whoisServer)));
    set(key(kMaxConnections), QString::number(s.GetServerMaxConnections(whoisServer)));
    set(key(kInterval), QString::number(s.GetServerInterval(whoisServer)));
    set(key(kCleanupToken1), s.GetServerCleanupToken(whoisServer, false));
    set(key(kCleanupToken2), s.GetServerCleanupToken(whoisServer, true));
    set(key(kHttpProxy), s.GetServerHttpProxy(whoisServer));
    const QString dateFormat = s.GetServerDateFormat(whoisServer);
    set(key(kDateFormat), dateFormat.isEmpty() ? QStringLiteral("Auto") : dateFormat);
    // Tokens are read straight from the store, with the server name as section. Without a server
    // the rows are blanked, so values of the previous TLD do not linger.
    for (const QString& token : tokenItems())
        set(token, whoisServer.isEmpty() ? QString() : m_store->readString(whoisServer, token));
}

void CWhoisSetupDlg::OnGridValueChanged(PropertyGridItem* item)
{
    if (!item)
        return;
    QString whoisServer;
    QString rdapAddress;
    // Taken before anything is written, so the setting goes to the server whose values the grid
    // was showing.
    currentServer(true, whoisServer, rdapAddress);
    const QString caption = item->caption();
    const auto is = [&caption](const QString& name) {
        return caption.compare(name, Qt::CaseInsensitive) == 0;
    };
    const auto contains = [&caption](const QStringList& names) {
        return names.contains(caption, Qt::CaseInsensitive);
    };
    if (is(kWhoisServer)) {
        const QString text = item->value().trimmed();
        // A refused name is not stored, and the load at the end puts the previous server back in
        // the row.
        if (IsValidWhoisServerText(text)) {
            m_table->SetWhoisServerForTld(selectedTld, text);
        } else {
            UiServices::prompter().showMessage(
                QStringLiteral("\"%1\" is not a valid whois server name.").arg(text), QString(),
                MessageButtons::Ok, MessageIcon::Warning);
        }
    } else if (is(kRdapServer)) {
        m_table->rdap().SetRdapServer(selectedTld, item->value().trimmed());
    } else if (whoisServer.isEmpty()) {
        // Server settings need a server name as their section. The two server rows are handled
        // before this test, so a TLD that has no server yet can still be given one.
        return;
    } else if (contains(textSettings())) {
        m_store->writeString(whoisServer, caption, item->value());
    } else if (contains(numberSettings())) {
        // The number item supplies an int, so no text has to be parsed here.
        if (auto* number = dynamic_cast<PropertyGridNumberItem*>(item))
            m_store->writeInt(whoisServer, caption, number->number());
    } else if (contains(tokenItems())) {
        m_store->writeString(whoisServer, caption, item->value());
    } else {
        return;
    }
    // Also runs after a refused edit, so the grid shows the stored state in either case.
    LoadServerSettings();
}

void CWhoisSetupDlg::OnAddTld()
{
    const QString tld = m_newTld->text().trimmed();
    if (tld.isEmpty())
        return;
    QStringList tlds;
    m_table->LoadWhoisTldList(tlds);
    // Tries an exact match first, then one that ignores case. With com, net, org in the table,
    // "NET" gives -1 here; the loop then matches at i = 1, sets row to 1 and stops. A TLD already
    // in the table is just selected, and its server is left alone.
    int row = int(tlds.indexOf(tld, 0));
    for (int i = 0; row < 0 && i < tlds.size(); ++i) {
        if (tlds.at(i).compare(tld, Qt::CaseInsensitive) == 0)
            row = i;
    }
    if (row < 0) {
        QString whoisServer = m_table->RestoreDefaultWhoisServer(tld);
        // A TLD without a default gets a made-up but non-empty name, such as "unknown-xyz" for
        // "xyz", so that it has a server entry the user can then change.
        if (whoisServer.isEmpty())
            whoisServer = QStringLiteral("unknown-") + tld;
        m_table->SetWhoisServerForTld(tld, whoisServer);
        // The list is refilled before the index is used, because row numbers refer to the table
        // that now contains the new TLD.
        fillTldList();
        row = int(m_table->FindTldIndex(tld));
    }
    selectTld(row);
    LoadServerSettings();
}

void CWhoisSetupDlg::OnDeleteTld()
{
    QStringList tlds;
    QStringList servers;
    m_table->LoadWhoisServerPairs(tlds, servers);
    const int row = m_list->currentRow();
    // The list row is used as an index into the freshly loaded table. If the counts differ, the
    // table has changed since the list was filled and the row could point at another TLD, so
    // nothing is deleted.
    if (row < 0 || m_list->count() != tlds.size())
        return;
    const QString text = QStringLiteral("About to delete settings for \"%1\"\n\nAre you sure?")
                             .arg(m_list->item(row)->text());
    if (UiServices::prompter().askDestructive(text, QString(), MessageButtons::YesNoCancel) !=
        MessageAnswer::Yes)
        return;
    // Both lists lose the same index, which keeps each TLD paired with its server.
    tlds.removeAt(row);
    servers.removeAt(row);
    // Deleting the last remaining TLD writes the default table instead of an empty one.
    if (tlds.isEmpty()) {
        m_table->WriteDefaultWhoisServers();
        fillTldList();
        selectTld(0);
    } else {
        m_table->WriteWhoisServerTable(tlds, servers);
        fillTldList();
        // Keeps the selection in place, or moves it to the new last row. Of five rows, deleting
        // row 1 gives min(1, 3) = 1, the TLD that followed; deleting row 4 gives min(4, 3) = 3.
        selectTld(std::min(row, int(m_list->count()) - 1));
    }
    LoadServerSettings();
}

void CWhoisSetupDlg::OnTldSelChange()
{
    LoadServerSettings();
}

void CWhoisSetupDlg::done(int result)
{
    // Accepting and rejecting both end here, so the placement is saved however the dialog is
    // closed. It is saved before QDialog::done hides the window.
    SaveDialogPlacement(*this, kWhoisSetupDlgPlacementKey);
    QDialog::done(result);
}
