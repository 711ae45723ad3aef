// The commands of the main frame's menus, toolbars and context menus that
// add, import and edit domains, and the lookup commands besides whois and
// DNS.

#include "views/frame/CMainFrame.h"
#include "views/panes/CDomainPadList.h"

#include "domaindata/CKestravaDoc.h"
#include "domaindata/DomainChangeLog.h"
#include "domaindata/DomainTableColumns.h"
#include "domaindata/IgnoredSiteIps.h"
#include "domaindata/RowProgress.h"
#include "foundation/Folders.h"
#include "foundation/OpenUrlInBrowser.h"
#include "foundation/SiteLinks.h"
#include "foundation/StringListUtils.h"
#include "lookup/LookupCommandTable.h"
#include "lookup/LookupEngine.h"
#include "platform/MessagePrompter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "platform/UrlOpener.h"
#include "shell/CommandRegistry.h"
#include "uikit/CMultiRowEntryDlg.h"
#include "uikit/list/ColumnSpec.h"
#include "uikit/KitMarkup.h"
#include "uikit/list/ListCommandIds.h"
#include "uikit/CSingleRowEntryDlg.h"
#include "uikit/list/OwnerDataModel.h"
#include "views/domainlist/CDomainListView.h"
#include "views/panes/CDomainPadList.h"
#include "views/adding/DomainImporter.h"
#include "views/domainlist/DomainListMenu.h"
#include "views/frame/EngineAddedDomainLookups.h"
#include "views/frame/MainCommandTable.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

#include <functional>

namespace {

namespace Col = DomainTableColumns;
// Sets up the frame's numbered commands and carries out those that add, import and edit domains.
// The command table is walked first, giving commands their captions, menus and enable rules;
// handlers are attached by id after that, and the tool bars are filled last from the finished
// actions. Handlers look up the document, engine or importer when they run, not when they are
// registered. followCommandStates then puts the domain list in front of the registry and ties the
// command states to changes of selection, rows and document. Edits of selected rows meet in
// writeToSelection.
const QString kAlertSettings = QStringLiteral("Alert Settings");
const QString kDomainWhois = QStringLiteral("Domain Whois");
// Holds minutes and is kept apart from the on/off flag above, so switching the automatic lookup
// off does not lose the interval.
const QString kWhoisInterval = QStringLiteral("Whois Interval (min)");

// Null means that the command gets no menu entry; registerMainCommands tests for it. The switch
// has no default, so a compiler can warn when a new menu value is not handled.
const char* MenuCaption(CommandMenu menu)
{
    switch (menu) {
    case CommandMenu::Edit:
        return "&Edit";
    case CommandMenu::Manager:
        return "&Manager";
    case CommandMenu::Lookups:
        return "&Lookups";
    case CommandMenu::Help:
        return "&Help";
    case CommandMenu::NoEntry:
        break;
    }
    return nullptr;
}

/// The check of a command that shows one besides its enabled state.
std::function<bool()> CommandCheck(int id)
{
    // An empty function marks a command without a check: registerMainCommands turns the result
    // into a bool to decide whether the action is checkable. A filled one is called again at every
    // update, so the ribbon setting is read afresh.
    switch (id) {
    case 32964:
        return [] { return GetProfileInt(kSettingsSection, QStringLiteral("Use Ribbon"), 0) != 0; };
    case 32969: // the document is always the domain manager
        return [] { return true; };
    case 32970:
    case 32971:
    case 32972:
        return [] { return false; };
    default:
        return {};
    }
}

bool IsInMenu(const QAction& action)
{
    // An action can sit in tool bars and menus at once; only an owner that is a QMenu counts here.
    const auto owners = action.associatedObjects();
    return std::any_of(owners.begin(), owners.end(),
                       [](const QObject* owner) { return qobject_cast<const QMenu*>(owner); });
}

/// Moves the named menus, in this order, in front of "&View".
void PutMenusBeforeView(QMenuBar& bar, const QStringList& captions)
{
    const auto find = [&bar](const QString& caption) -> QAction* {
        for (QAction* action : bar.actions()) {
            if (action->text() == caption)
                return action;
        }
        return nullptr;
    };
    QAction* view = find(QStringLiteral("&View"));
    // Without "&View" there is no place to move to, and the menus stay where they are.
    if (!view)
        return;
    for (const QString& caption : captions) {
        if (QAction* menu = find(caption)) {
            // Taking the action off the bar does not delete it. As each menu goes directly in
            // front of "&View", the given order is kept: Edit is placed first, then Manager lands
            // between Edit and View.
            bar.removeAction(menu);
            bar.insertAction(view, menu);
        }
    }
}

} // namespace

DomainImporter* CMainFrame::domainImporter()
{
    // Created on first use, and only once there is an engine; until then callers get null and must
    // test for it.
    if (!m_importer && m_engine) {
        m_addLookups = std::make_unique<EngineAddedDomainLookups>(*m_engine, *this);
        // The importer is handed a reference to the lookups object, so that one is made first and
        // has to live as long as the importer. The document comes through a callback, so the
        // importer asks for the current one.
        m_importer =
            std::make_unique<DomainImporter>([this] { return document(); }, *m_addLookups, this);
    }
    return m_importer.get();
}

/// The menu of a caption on the menu bar; made before "&View" (Edit and
/// Manager) or at the end when missing.
static QMenu* FindOrAddMenu(QMenuBar& bar, const QString& caption)
{
    // Noted during the search, so a single pass finds either the wanted menu or the place where a
    // new one belongs.
    QAction* view = nullptr;
    for (QAction* action : bar.actions()) {
        if (action->text() == caption)
            return action->menu();
        if (action->text() == QStringLiteral("&View"))
            view = action;
    }
    auto* menu = new QMenu(caption, &bar);
    const bool beforeView =
        caption == QStringLiteral("&Edit") || caption == QStringLiteral("&Manager");
    if (beforeView && view)
        bar.insertMenu(view, menu);
    else
        bar.addMenu(menu);
    return menu;
}

// The registry's update handlers call this whenever command states are refreshed, so it must stay
// cheap and free of side effects. Where a rule needs the list, the document or the engine, a
// missing one counts as not fulfilled.
bool CMainFrame::isEnabledByRule(CommandRule rule) const
{
    const CKestravaDoc* doc = document();
    switch (rule) {
    case CommandRule::Always:
        return true;
    case CommandRule::Sel:
        return m_listView && m_listView->GetSelectedCount() > 0;
    case CommandRule::One:
        return m_listView && m_listView->GetSelectedCount() == 1;
    case CommandRule::Many:
        return m_listView && m_listView->GetSelectedCount() > 1;
    case CommandRule::Rows:
        return m_listView && m_listView->GetItemCount() > 0;
    case CommandRule::Table:
        // Rows asks how many items the list holds, this rule how many rows the document's data
        // has, so the two can give different answers.
        return m_listView && doc && doc->domainData().GetRowCount() > 0;
    case CommandRule::Queue:
        return isLookupQueued(QStringLiteral("all"));
    case CommandRule::QueueOrRunning:
        // A lookup that has left the queue may still be running, so an empty queue alone does not
        // turn this rule off.
        return isLookupQueued(QStringLiteral("all")) || (m_engine && m_engine->hasRunningLookups());
    case CommandRule::Doc:
        return doc != nullptr;
    case CommandRule::ChangeLog: {
        // Looks at the disk on each update. An empty path, a missing file or a directory disables
        // the command.
        const QFileInfo log(DomainChangeLog::path());
        return !log.filePath().isEmpty() && log.isFile();
    }
    case CommandRule::List:
        // While the list is there its own state wins (followCommandStates);
        // without it the command has nothing to run in.
        return false;
    }
    return false;
}

void CMainFrame::registerMainCommands()
{
    CommandRegistry& c = commands();
    for (const MainCommand& command : MainCommandTable()) {
        // Has to be asked before the next line, which may create the action. A command that a menu
        // already holds is not entered a second time.
        const bool inMenu = c.contains(command.id) && IsInMenu(*c.action(command.id));
        QAction* action = c.action(command.id, tr(command.text));
        if (const char* caption = MenuCaption(command.menu); caption && !inMenu)
            FindOrAddMenu(*menuBar(), tr(caption))->addAction(action);
        const std::function<bool()> checked = CommandCheck(command.id);
        action->setCheckable(bool(checked));
        // The rule and the check are captured by value, because the handler outlives this pass of
        // the loop.
        c.setUpdateHandler(command.id, [this, rule = command.rule, checked](QAction& a) {
            a.setEnabled(isEnabledByRule(rule));
            if (checked)
                a.setChecked(checked());
        });
    }
    // Needed after the loop, since an Edit or Manager menu that was on the bar before may stand
    // anywhere.
    PutMenusBeforeView(*menuBar(), {tr("&Edit"), tr("&Manager")});
    // States are brought up to date just before a menu opens. Only menus on the bar at this moment
    // are connected, so new ones must be added above; the unique connection keeps a menu from
    // being connected twice.
    for (QAction* menu : menuBar()->actions()) {
        if (menu->menu())
            connect(menu->menu(), &QMenu::aboutToShow, &c, &CommandRegistry::updateAll,
                    Qt::UniqueConnection);
    }

    // Wraps an importer method as a handler. The importer is fetched when the command runs,
    // because at registration there may be no engine and domainImporter() would return null.
    const auto withImporter = [this](void (DomainImporter::*call)()) {
        return [this, call] {
            if (DomainImporter* importer = domainImporter())
                (importer->*call)();
        };
    };
    c.setHandler(32963, [this] {
        // The ribbon's box wins when there is one; otherwise the box on the standard tool bar is
        // read.
        QComboBox* box = m_ribbonQuickAdd ? m_ribbonQuickAdd.data() : m_quickAdd;
        if (DomainImporter* importer = domainImporter(); importer && box)
            importer->QuickAddDomain(*box);
    });
    c.setHandler(32775, withImporter(&DomainImporter::OnAddDomains));
    c.setHandler(32864, withImporter(&DomainImporter::OnAddDomains));
    c.setHandler(32776, withImporter(&DomainImporter::OnImportDomains));
    c.setHandler(32918, withImporter(&DomainImporter::OnImportDomainData));
    c.setHandler(32781, [this] { OnDeleteAllDomains(); });
    c.setHandler(32980, [this] {
        if (CKestravaDoc* doc = document())
            doc->RemoveDuplicates();
    });
    c.setHandler(32957, [this] { OnModifyDomainName(); });
    registerSettingsCommands();
    for (const int id : {32810, 32889}) {
        c.setHandler(id, [this] {
            if (m_listView)
                m_listView->OnCommand(static_cast<int>(ListViewCommand::SetupColumns));
        });
    }
    c.setHandler(32811, [this] {
        if (m_listView)
            m_listView->ShowColorsDialog(m_listView->HasSpecialRows());
    });
    c.setHandler(32850, [this] { OnAutoWhoisInterval(); });
    c.setHandler(32849, [this] { OnSetupAlerts(); });
    c.setHandler(32974, [this] { OnImportFromRegistrars(); });
    c.setHandler(32872, [this] { OnInvalidSiteIps(); });
    c.setHandler(32904, [this] { SetWriteProtectOfSelection(1); });
    c.setHandler(32906, [this] { SetWriteProtectOfSelection(0); });
    const std::pair<int, QString> notes[] = {
        {32857, Col::NotesA}, {32858, Col::NotesB}, {32859, Col::NotesC}, {32870, Col::NotesD}};
    // A named copy in each capture: clang before 16 cannot capture a
    // structured binding.
    for (const auto& [id, column] : notes)
        c.setHandler(id, [this, column = column] { EditNotesOfSelection(column); });
    for (const int id : {32979, 32932})
        c.setHandler(id, [this] { OnProjectInformation(); });
    c.setHandler(32917, [this] { OnChangeLog(); });
    c.setHandler(57603, [this] {
        if (CKestravaDoc* doc = document())
            doc->DoFileSave();
    });
    const std::pair<int, QString (*)()> links[] = {
        {2112, &GetHomePageUrl}, {2114, &GetDocsPageUrl}, {2113, &GetExtrasPageUrl}};
    // The function is captured, not its result, so the address is worked out when the command is
    // chosen.
    for (const auto& [id, page] : links)
        c.setHandler(id, [page = page] { OpenUrlInBrowser(page()); });
    c.setHandler(32973, [this] { ShowStandardToolBar(); });
    // The document is always the domain manager; the other modes do nothing.
    for (const int id : {32969, 32970, 32971, 32972, 32975, 32949, 32908, 32907, 32914, 32916,
                         32958, 32924, 2376, 32868, 32869, 32867, 32966})
        c.setHandler(id, [] {});

    registerDomainListCommands();
    registerEngineLookupCommands();
    // Comes last because the bars fetch their actions by id alone and depend on the captions given
    // before.
    createCommandToolBars();
}

std::unique_ptr<QMenu> CMainFrame::LoadMenuResource(int resourceId)
{
    // The first match wins, and an id that none of these tests knows goes to the base class.
    if (resourceId == CDomainPadList::kMenuResource)
        return buildDomainPadMenu();
    // False means that the menu is not for the root node, so the entry for deleting a category is
    // not blocked on that ground.
    if (resourceId == kCategoryMenuResource)
        return buildCategoryMenu(false);
    if (std::unique_ptr<QMenu> menu = customViewMenu(resourceId))
        return menu;
    if (resourceId != 145)
        return CTarnwickFrame::LoadMenuResource(resourceId);
    CommandRegistry& c = commands();
    // The menu copies enabled states while it is built, so they have to be current before that.
    c.updateAll();
    // The list's own commands first, as a choice reaches the list first.
    return BuildDomainListMenu([this, &c](int id) {
        if (m_listView) {
            // An empty optional means that the list has no say about this command, and the
            // registry is asked below. A definite false from the list is final, even if the
            // registry's action is enabled.
            if (const std::optional<bool> own = m_listView->IsCommandEnabled(id))
                return *own;
        }
        // Testing contains() first keeps an unknown id from reaching action(); its entry is
        // disabled.
        return c.contains(id) && c.action(id)->isEnabled();
    });
}

void CMainFrame::followCommandStates()
{
    CommandRegistry& c = commands();
    // The domain list's own commands (the command table's List rows) run
    // in the list from every bar, as from its context menu, and take the
    // list's enable rules.
    const QPointer<CDomainListView> list = m_listView;
    c.setFirstTarget({[list](int id) { return list ? list->IsCommandEnabled(id) : std::nullopt; },
                      [list](int id) { return list && list->OnCommand(id); }});
    if (m_listView) {
        // The enable rules depend on the selection count, the row count and the document, so a
        // change in any of them has to ask for new states. A list or document that does not exist
        // yet is not connected, so call this after they are made.
        connect(m_listView->selectionModel(), &QItemSelectionModel::selectionChanged, &c,
                &CommandRegistry::requestUpdate);
        const QAbstractItemModel* rows = &m_listView->listModel();
        connect(rows, &QAbstractItemModel::rowsInserted, &c, &CommandRegistry::requestUpdate);
        connect(rows, &QAbstractItemModel::rowsRemoved, &c, &CommandRegistry::requestUpdate);
        connect(rows, &QAbstractItemModel::modelReset, &c, &CommandRegistry::requestUpdate);
    }
    if (CKestravaDoc* doc = document())
        connect(doc, &CTarnwickDoc::viewsUpdated, &c, &CommandRegistry::requestUpdate);
    c.requestUpdate(); // the first states, before anything happened
}

void CMainFrame::registerEngineLookupCommands()
{
    CommandRegistry& c = commands();
    for (const MainCommand& command : MainCommandTable()) {
        // Only table entries that the lookup table also knows get this shared handler, which
        // passes its own id on to the engine.
        if (!FindLookupCommand(command.id))
            continue;
        c.setHandler(command.id, [this, id = command.id] {
            // The engine is tested on each run, so a lookup command chosen without one does
            // nothing.
            if (m_engine)
                m_engine->OnLookupCommand(id);
        });
    }
    c.setHandler(32797, [this] {
        if (m_engine)
            m_engine->OnLookupAll();
    });
    c.setHandler(32799, [this] {
        if (m_engine)
            m_engine->OnStopAllLookups();
    });
}

void CMainFrame::createCommandToolBars()
{
    CommandRegistry& c = commands();
    // The standard bar may be missing; then there is no quick add box either, and m_quickAdd is
    // not set here.
    if (m_standardBar) {
        m_standardBar->addSeparator();
        m_quickAdd = new QComboBox(m_standardBar);
        m_quickAdd->setObjectName(QStringLiteral("quickAdd"));
        m_quickAdd->setEditable(true);
        // An editable combo box would otherwise put the typed text into its own list on Enter.
        // Here Enter only starts the command below.
        m_quickAdd->setInsertPolicy(QComboBox::NoInsert);
        m_quickAdd->setFixedWidth(130);
        m_quickAdd->lineEdit()->setPlaceholderText(tr("New Domain To Add"));
        m_quickAdd->setToolTip(tr("Quick Add"));
        // Enter goes through the registry, so it takes the same path as any other use of the
        // command, including the choice between the two boxes.
        connect(m_quickAdd->lineEdit(), &QLineEdit::returnPressed, &c, [&c] { c.execute(32963); });
        m_standardBar->addWidget(m_quickAdd);
        for (const int id : {32775, 32776, 32974, 32780, 32797, 32796, 32799})
            m_standardBar->addAction(c.action(id));
    }
    m_setupBar = addToolBar(tr("Setup"));
    // QMainWindow finds a tool bar by its object name when it saves and restores its layout, so
    // this name should stay the same and remain untranslated.
    m_setupBar->setObjectName(QStringLiteral("Setup"));
    for (const int id : {2208, 32889, 32853, 32849, 32915, 32965})
        m_setupBar->addAction(c.action(id));
}

void CMainFrame::OnDeleteAllDomains()
{
    CKestravaDoc* doc = document();
    if (!m_listView || !doc)
        return;
    const MessageAnswer answer = UiServices::prompter().askDestructive(
        QStringLiteral("This will delete all domains (across all categories) in the project.\n\n"
                       "This is your entire portfolio in the project!\n\nAre you sure?"),
        QString(), MessageButtons::YesNoCancel);
    // No, Cancel and a closed prompt all leave the project as it is.
    if (answer != MessageAnswer::Yes)
        return;
    doc->DeleteAllDomains();
    // The rows are gone, so the list is told of row -1 and not of an index from before.
    m_listView->OnRowSelected(-1);
}

void CMainFrame::OnModifyDomainName()
{
    CKestravaDoc* doc = document();
    QString oldName;
    // The order of the tests matters: the cell is read into oldName as part of the condition, and
    // only then can it be tested for being empty.
    if (!m_listView || !doc || m_listView->GetSelectedCount() != 1 ||
        !m_listView->GetSelectedCellText(Col::Domain, oldName) || oldName.isEmpty())
        return;
    CSingleRowEntryDlg dialog(this);
    dialog.caption = QStringLiteral("Modify Domain");
    dialog.prompt =
        QStringLiteral("Change the domain's visual format (lowercase, uppercase, etc.)");
    dialog.text = oldName;
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    const QString newName = dialog.text.trimmed();
    MessagePrompter& prompter = UiServices::prompter();
    // Compared exactly first and without case second. For "example.com", the input "example.com"
    // changes nothing, "Example.COM" passes both tests, and "example.net" is refused below.
    if (newName == oldName) {
        prompter.showMessage(QStringLiteral("Nothing to change!"), QString(), MessageButtons::Ok,
                             MessageIcon::Information);
        return;
    }
    if (newName.toLower() != oldName.toLower()) {
        prompter.showMessage(newName + QStringLiteral(" is not same as ") + oldName +
                                 QStringLiteral("\n\nThe domain name can't be changed. You can "
                                                "only change the way the domain is displayed "
                                                "(uppercase and lowercase)."),
                             QString(), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    if (!doc->ModifyDomainName(oldName, newName))
        return;
    // The row must be noted before UnselectAll(), which clears the selection it is read from.
    const int row = m_listView->GetSingleSelection();
    m_listView->UnselectAll();
    // The views are updated once with no domain selected and once with the new spelling, so they
    // let go of the old name before they get the new one.
    doc->SetSelectedDomain(CKestravaDoc::NoDomainSelectedText());
    doc->UpdateAllViews(ViewUpdateHint::All);
    m_listView->SelectOnly(row);
    doc->SetSelectedDomain(newName);
    doc->UpdateAllViews(ViewUpdateHint::All);
}

void CMainFrame::OnAutoWhoisInterval()
{
    const bool on = GetProfileInt(kAlertSettings, kDomainWhois, 0) != 0;
    CSingleRowEntryDlg dialog(this);
    dialog.caption = QStringLiteral("Auto Whois");
    dialog.prompt = QStringLiteral("Please specify the interval (in Min) for automatic Whois "
                                   "Lookups. Type in 0 to disable autoscan.");
    // Shows 0 while the automatic lookup is off, whatever interval is stored. When it is on and no
    // interval was ever stored, 1440 is shown.
    dialog.text = QString::number(on ? GetProfileInt(kAlertSettings, kWhoisInterval, 1440) : 0);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    const int minutes = ReadLeadingInt(dialog.text);
    // Entering 30 stores the flag 1 and the interval 30. Entering 0 stores only the flag 0, and
    // the earlier interval stays in the profile.
    WriteProfileInt(kAlertSettings, kDomainWhois, minutes != 0 ? 1 : 0);
    if (minutes != 0)
        WriteProfileInt(kAlertSettings, kWhoisInterval, minutes);
    // The engine reloads from the profile, so this has to follow the writes above.
    if (m_engine)
        m_engine->LoadAutoscanSettings();
    if (m_listView)
        m_listView->RedrawVisibleRows();
}

void CMainFrame::OnInvalidSiteIps()
{
    CKestravaDoc* doc = document();
    if (!doc)
        return;
    CMultiRowEntryDlg dialog(this);
    dialog.caption = QStringLiteral("Invalid Site IPs");
    dialog.prompt = QStringLiteral("Please enter all IP addresses that should be ignored when "
                                   "deciding if a domain is registered.");
    dialog.hidePosition = true;
    // Puts one address on a line; the box is edited as a whole and its text replaces the entire
    // list.
    for (const QString& address : *IgnoredSiteIps::snapshot())
        dialog.text += address + QStringLiteral("\r\n");
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    QStringList addresses;
    SplitString(dialog.text, addresses, u"\r\n\t;,");
    // The shared list is replaced before the document is asked to serialize it, so the new
    // addresses are the ones it finds.
    IgnoredSiteIps::replace(addresses);
    doc->SerializeIgnoredSiteIps(true);
}

void CMainFrame::OnProjectInformation()
{
    if (CKestravaDoc* doc = document()) {
        // The heading is converted apart from the body so that it alone can be wrapped in larger
        // type.
        const QString heading =
            KitMarkupToHtml(QStringLiteral("<TextBlock>Project Information</TextBlock>"));
        UiServices::prompter().showRichMessage(
            QStringLiteral("<div style=\"font-size:large\">") + heading + QStringLiteral("</div>") +
                KitMarkupToHtml(doc->GetProjectInfoMarkup()),
            QString(), MessageButtons::Ok, MessageIcon::Information);
    }
}

void CMainFrame::OnChangeLog()
{
    // The file opens in the desktop's own viewer for text; no command line
    // is built from the path.
    const QString path = DomainChangeLog::path();
    // Repeats the test of the ChangeLog rule, because the file can disappear between the last
    // state update and the click.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (!UiServices::urlOpener().openTextFile(path))
        UiServices::prompter().showMessage(
            QStringLiteral("Unable to open the change log\nNo program could be started for %1")
                .arg(QDir::toNativeSeparators(path)),
            QString(), MessageButtons::Ok, MessageIcon::Warning);
}

// Writes one value to a column of the selected domains. The defs come as column, type, column; the
// value travels in texts for a text column or in flags for a BOOL column, and the other list is
// empty.
void CMainFrame::writeToSelection(const QStringList& defs, const QStringList& texts,
                                  const std::vector<quint8>& flags, const QString& progressText)
{
    CKestravaDoc* doc = document();
    if (!doc || !m_listView)
        return;
    QStringList domains;
    m_listView->GetSelectedDomains(domains);
    {
        // The flag is set for more than 100 domains. The inner block ends the progress object
        // before the views are updated.
        RowProgress progress(domains.size() > 100, progressText);
        const auto count = domains.size();
        for (qsizetype i = 0; i < count; ++i) {
            // Looked up by name for each domain; a name that is no longer in the table gives a
            // negative row and is skipped.
            const int row = doc->FindDomainRow(domains.at(i));
            if (row >= 0) {
                // Fresh copies for each row, so whatever the exchange does to its lists cannot
                // reach the next row.
                QStringList rowTexts = texts;
                std::vector<quint8> rowFlags = flags;
                doc->ExchangeFields(row, defs, static_cast<int>(defs.size()), rowTexts,
                                    static_cast<int>(rowTexts.size()), {}, {}, rowFlags,
                                    static_cast<int>(rowFlags.size()), false);
            }
            // Three domains report 33, 66 and 100. The count cannot be zero here, as the loop
            // would not have run. Cancelling stops the loop but keeps the rows already written,
            // which is why the code below still marks the document and updates the views.
            if (progress.stepCancelled(static_cast<int>((i + 1) * 100 / count)))
                break;
        }
    }
    doc->SetModifiedFlag();
    doc->UpdateAllViews(ViewUpdateHint::All);
    if (domains.size() == 1)
        doc->RefreshSelectedDomain();
}

void CMainFrame::SetWriteProtectOfSelection(quint8 value)
{
    // The value goes in the flags list, as the type is BOOL; 1 sets the protection and 0 clears
    // it.
    writeToSelection({Col::WriteProtect, QStringLiteral("BOOL"), Col::WriteProtect}, {}, {value},
                     QStringLiteral("Setting Write Protect Flag To Selected Domains"));
}

void CMainFrame::EditNotesOfSelection(const QString& column)
{
    CKestravaDoc* doc = document();
    if (!doc || !m_listView)
        return;
    CMultiRowEntryDlg dialog(this);
    dialog.caption = QStringLiteral("Add Domain ") + column;
    dialog.prompt = QStringLiteral("Please enter the domain notes below and click OK.");
    dialog.hidePosition = true;
    QStringList selected;
    m_listView->GetSelectedDomains(selected);
    // Existing notes are offered for editing only when one domain is selected. With several, the
    // box starts empty, and the text entered is written to every selected domain that is found.
    if (selected.size() == 1)
        dialog.text = doc->GetDomainCell(selected.front(), column);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    writeToSelection({column, QStringLiteral("text"), column}, {dialog.text}, {},
                     QStringLiteral("Adding Notes To Selected Domains"));
}
