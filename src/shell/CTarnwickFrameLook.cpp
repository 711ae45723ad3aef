// The frame's look and help: command images, the colour scheme, the quick
// help pane, the web-site links, the banner and the About box.

#include "shell/CTarnwickFrame.h"

#include "foundation/HiddenText.h"
#include "foundation/OpenUrlInBrowser.h"
#include "foundation/SiteLinks.h"
#include "platform/RegistryProfile.h"
#include "shell/CColorThemeDlg.h"
#include "shell/CCustomAboutDlg.h"
#include "shell/CommandImages.h"
#include "shell/CommandRegistry.h"
#include "shell/FrameCommand.h"
#include "shell/ProgramArt.h"
#include "shell/SkinManager.h"
#include "shell/StyleFile.h"
#include "uikit/CPaneHelpView.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QDockWidget>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

namespace {

/// The help pane's topics; the framework's own topic file has only the
/// "not available" topic.
constexpr int kFrameTopicResource = 135;
constexpr int kRibbonToggle = 32964;
constexpr int kSwitchThemes = 32965;
constexpr int kBanner = 2115;

struct SiteLink
{
    int command;
    const char* text;
    const char* page;
};

// One table serves both registerLookCommands and OnSiteLink. A new row gets an action and a
// handler by itself, but createLookMenus lists its numbers separately and must be extended to show
// it. Two commands may share a page, as 2113 and 2352 do.
constexpr SiteLink kSiteLinks[] = {
    {2112, "Home Page...", "home"},
    {2114, "Online Help...", "docs"},
    {2113, "Product Extras...", "more"},
    {2279, "Social Sharing", "share"},
    {2280, "Facebook Page", "facebook"},
    {2281, "On Twitter...", "twitter"},
    {2282, "RSS Feeds", "rss"},
    {2352, "Special offers and additional products", "more"},
};

// Starts from the site's base address, which BuildSitePageUrl then completes in place.
QString sitePage(const char* page)
{
    QString url = GetSiteBaseUrl();
    BuildSitePageUrl(QString::fromLatin1(page), url);
    return url;
}

/// Runs a command when the watched widget is clicked with the primary button.
class ClickCommand final : public QObject
{
public:
    // The parent owns the filter, so it goes away with the widget it is created for. The registry
    // is held by reference and must outlive it.
    ClickCommand(CommandRegistry& commands, int id, QObject* parent)
        : QObject(parent), m_commands(commands), m_id(id)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // Posted rather than run here, so the command does not work on the widget while its
            // own mouse event is still being delivered.
            m_commands.post(m_id);
            // True ends the handling of this release; other events go on to the widget as usual.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CommandRegistry& m_commands;
    int m_id;
};

/// Theme numbers by visual theme (2353-2356, 2357-2359, 2360-2364, any
/// other), in getter order.
struct ThemeRow
{
    int first, second, third, other;
};

// The getters at the end of the file address these rows by position, 0 to 9, so a row moved or
// inserted here needs the same change there.
constexpr ThemeRow kThemeRows[] = {
    {5, 5, 12, 5},    // paint
    {6, 6, 12, 6},    // command bars
    {10, 10, 19, 10}, // docking panes
    {5, 5, 8, 5},     // tooltips
    {4, 4, 6, 4},     // toasts
    {13, 13, 17, 13}, // reserved 1
    {10, 10, 14, 10}, // tab appearance
    {32, 1, 2048, 1}, // tab colour set
    {7, 7, 7, 7},     // lists and headers
    {8, 8, 12, 0},    // reserved 2
};

// Picks the column by the range the visual theme falls in. Row 2 with theme 2361 gives 19; with
// 2353 it gives 10. A number outside the three ranges takes the last column. The row must be 0 to
// 9.
int themeNumber(int row, int visualTheme)
{
    const ThemeRow& r = kThemeRows[row];
    if (visualTheme >= 2353 && visualTheme <= 2356)
        return r.first;
    if (visualTheme >= 2357 && visualTheme <= 2359)
        return r.second;
    if (visualTheme >= 2360 && visualTheme <= 2364)
        return r.third;
    return r.other;
}

} // namespace

void CTarnwickFrame::registerLookCommands()
{
    CommandRegistry& c = *m_commands;
    for (const SiteLink& link : kSiteLinks) {
        c.action(link.command, tr(link.text));
        // The number is captured by value, so each handler keeps the command of its own row.
        c.setHandler(link.command, [this, id = link.command] { OnSiteLink(id); });
    }
    c.setHandler(kBanner, [this] { OnBannerClick(); });
    c.action(CommandId(FrameCommand::AppAbout), tr("&About..."));
    c.setHandler(CommandId(FrameCommand::AppAbout), [this] { OnAppAbout(); });

    c.action(2203, tr("View Quick Help"))->setCheckable(true);
    c.action(2205, tr("Show Quick Help"))->setCheckable(true);
    c.action(2204, tr("Hide Quick Help"))->setCheckable(true);
    c.setHandler(2203, [this] { OnToggleQuickHelp(); });
    c.setHandler(2205, [this] { OnShowQuickHelp(); });
    c.setHandler(2204, [this] { OnHideQuickHelp(); });
    // All three entries show the same state, read from the pane at each update, so it is also
    // right after the pane was closed in some other way.
    for (const int id : {2203, 2204, 2205}) {
        c.setUpdateHandler(id, [this](QAction& a) {
            const QDockWidget* pane = dockingPane(kQuickHelpPane);
            a.setChecked(pane && pane->isVisible());
        });
    }

    c.action(kSwitchThemes, tr("Switch Themes..."));
    c.setHandler(kSwitchThemes, [this] { OnSwitchThemes(); });
    c.action(kRibbonToggle, tr("Use Ribbon"))->setCheckable(true);
    c.setHandler(kRibbonToggle, [this] {
        const QString key = QStringLiteral("Use Ribbon");
        const int ribbon = GetProfileInt(QStringLiteral("Settings"), key, 0);
        // Any non-zero value counts as on and becomes 0; only 0 becomes 1. The new value must be
        // stored before ApplyRibbonSetting, which rebuilds the bars from the setting.
        WriteProfileInt(QStringLiteral("Settings"), key, ribbon == 0 ? 1 : 0);
        ApplyRibbonSetting();
    });
    c.setUpdateHandler(kRibbonToggle, [](QAction& a) {
        a.setChecked(GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Use Ribbon"), 0) != 0);
    });
}

// Finds the existing menus by their translated titles, so the menu bar must use the same texts.
// Without a View menu its entries are left out; a missing Help menu is made.
void CTarnwickFrame::createLookMenus()
{
    CommandRegistry& c = *m_commands;
    QMenu* view = nullptr;
    QMenu* help = nullptr;
    for (QAction* entry : menuBar()->actions()) {
        if (entry->text() == tr("&View"))
            view = entry->menu();
        else if (entry->text() == tr("&Help"))
            help = entry->menu();
    }
    if (view) {
        view->addSeparator();
        view->addAction(c.action(2203));
        view->addAction(c.action(kSwitchThemes));
    }
    if (!help)
        help = menuBar()->addMenu(tr("&Help"));
    // Each insertion goes before this one action, so the new entries keep the order of the calls
    // and stand above what the menu already held. In an empty menu it is null, and Qt then
    // appends.
    QAction* first = help->actions().value(0);
    const auto insert = [help, first](QAction* action) { help->insertAction(first, action); };
    insert(c.action(2203));
    help->insertSeparator(first);
    for (const int id : {2112, 2114, 2113})
        insert(c.action(id));
    QMenu* web = new QMenu(tr("&Follow Us"), help);
    for (const int id : {2279, 2280, 2281, 2282, 2352})
        web->addAction(c.action(id));
    help->insertMenu(first, web);
    help->insertSeparator(first);
    help->addSeparator();
    help->addAction(c.action(CommandId(FrameCommand::AppAbout)));
    // Check marks are brought up to date just before the menu opens. The unique connection avoids
    // a second update per opening if the menu is already connected.
    connect(help, &QMenu::aboutToShow, &c, &CommandRegistry::updateAll, Qt::UniqueConnection);
}

void CTarnwickFrame::applyLookAtCreation()
{
    setWindowIcon(ProgramIcon());
    ShowBanner(GetBannerText());
    // ShowBanner is virtual and may leave no banner label, hence the test.
    if (m_banner) {
        m_banner->setCursor(Qt::PointingHandCursor);
        m_banner->setToolTip(tr("Check for a newer version"));
        m_banner->installEventFilter(new ClickCommand(*m_commands, kBanner, m_banner));
    }
    SkinManager::ApplyToolbarLabels(*this);
    SkinManager::ApplyLargeButtons(*this);
    // Draws the images too, in the colours of the scheme.
    SkinManager::ApplySkinFromSettings(this);
}

void CTarnwickFrame::RefreshLook()
{
    InitCommandImages(*m_commands);
    // A dock widget without a "paneId" property counts as pane 0 here.
    for (QDockWidget* pane : findChildren<QDockWidget*>())
        pane->setWindowIcon(PaneImage(pane->property("paneId").toInt()));
    RefreshListViews();
    RefreshHelpPane();
}

QString CTarnwickFrame::StylesFolderStyleFile(const QString& styleName)
{
    QString base = GetStylesPath(QString());
    if (base.isEmpty())
        base = QCoreApplication::applicationFilePath();
    // The folder of the named file; a name without a folder, or one right
    // under the root, leaves the root.
    const qsizetype slash = base.lastIndexOf(QLatin1Char('/'));
    // "/opt/app/prog" has its last slash at 8 and gives "/opt/app/Styles/" plus the name. "/prog"
    // has it at 0 and gives "/Styles/" plus the name. Whether the file exists is left to the
    // caller.
    const QString folder = slash >= 1 ? base.left(slash) : QString();
    return folder + QStringLiteral("/Styles/") + styleName;
}

bool CTarnwickFrame::LoadSkinFromStylesFolder(const QString& styleName, const QString& scheme)
{
    const QString styleFile = StylesFolderStyleFile(styleName);
    // Tested before SkinManager is called, so a missing file cannot disturb the current look.
    // isFile() also turns down a folder, which is what an empty style name would lead to.
    if (!QFileInfo(styleFile).isFile())
        return false;
    return SkinManager::LoadSkin(styleFile, scheme, this);
}



// Quick help.

CPaneHelpView* CTarnwickFrame::helpView() const
{
    return m_helpView.data();
}

// May be called repeatedly: the view is made once and put into the pane only when it is not there
// already. The pane is its parent, and the guarded pointer turns null if the view is destroyed, so
// the next call makes a new one.
void CTarnwickFrame::AttachHelpView()
{
    QDockWidget* pane = dockingPane(kQuickHelpPane);
    if (!pane)
        return;
    if (!m_helpView) {
        m_helpView = new CPaneHelpView(pane);
        m_helpView->SetTopicResource(kFrameTopicResource);
        m_helpView->OnInitialUpdate();
    }
    if (pane->widget() != m_helpView)
        pane->setWidget(m_helpView);
}

void CTarnwickFrame::ShowHelpTopic(const QString& topic)
{
    // The test is for the view, not for a visible pane, so a view in a closed pane gets the topic
    // as well. Before the view exists the topic is only stored.
    if (m_helpView)
        m_helpView->ShowTopic(topic);
    m_helpTopic = topic;
}

void CTarnwickFrame::RefreshHelpPane()
{
    if (m_helpView)
        m_helpView->SetHtmlBody();
}

void CTarnwickFrame::OnToggleQuickHelp()
{
    QDockWidget* pane = dockingPane(kQuickHelpPane);
    if (!pane)
        return;
    if (pane->isVisible()) {
        pane->close();
        return;
    }
    OnShowQuickHelp();
}

void CTarnwickFrame::OnShowQuickHelp()
{
    QDockWidget* pane = dockingPane(kQuickHelpPane);
    if (!pane || pane->isVisible())
        return;
    pane->show();
    // The view must exist before the next call, or the remembered topic would just be stored again
    // and not shown.
    AttachHelpView();
    ShowHelpTopic(m_helpTopic);
}

void CTarnwickFrame::OnHideQuickHelp()
{
    // The remembered topic is left alone, so the next opening returns to it.
    if (QDockWidget* pane = dockingPane(kQuickHelpPane); pane && pane->isVisible())
        pane->close();
}

// Web links, banner, About, themes.

void CTarnwickFrame::OnSiteLink(int commandId)
{
    // A number that is not in the table opens nothing.
    for (const SiteLink& link : kSiteLinks) {
        if (link.command == commandId) {
            OpenUrlInBrowser(sitePage(link.page));
            return;
        }
    }
}

void CTarnwickFrame::OnBannerClick()
{
    // The choice depends on the banner's decoded text still holding its build-date placeholder,
    // not on what the label shows at the moment. Otherwise command 2112 runs, which reaches
    // OnSiteLink and the home page.
    if (DecodeBannerText().contains(QStringLiteral("{BUILDDATE}")))
        OpenUrlInBrowser(GetUpdatePageUrl());
    else
        m_commands->execute(2112);
}

void CTarnwickFrame::OnAppAbout()
{
    CCustomAboutDlg about(this);
    about.exec();
}

void CTarnwickFrame::OnSwitchThemes()
{
    QString styleFile;
    QString scheme;
    SkinManager::GetSkinSettings(styleFile, scheme);
    // Offers the schemes of the style file now in the settings. The result of exec() is not read,
    // so nothing is applied here after the dialog closes.
    CColorThemeDlg dialog(ListColourSchemes(styleFile), this);
    dialog.exec();
}

// This getter and those below work out their number from m_visualTheme at each call. A new theme
// number therefore counts from the next call on, but widgets that were handed an old number must
// be given the new one.
int CTarnwickFrame::GetPaintTheme() const
{
    return themeNumber(0, m_visualTheme);
}

int CTarnwickFrame::GetCommandBarsTheme() const
{
    return themeNumber(1, m_visualTheme);
}

int CTarnwickFrame::GetDockingPaneTheme() const
{
    return themeNumber(2, m_visualTheme);
}

int CTarnwickFrame::GetToolTipStyle() const
{
    return themeNumber(3, m_visualTheme);
}

int CTarnwickFrame::GetPopupTheme() const
{
    return themeNumber(4, m_visualTheme);
}

int CTarnwickFrame::GetReservedTheme1() const
{
    return themeNumber(5, m_visualTheme);
}

int CTarnwickFrame::GetTabAppearance() const
{
    return themeNumber(6, m_visualTheme);
}

int CTarnwickFrame::GetTabColorSet() const
{
    // The only row where the first two theme ranges differ: 2353 to 2356 give 32, 2357 to 2359
    // give 1.
    return themeNumber(7, m_visualTheme);
}

int CTarnwickFrame::GetControlTheme() const
{
    // This row holds 7 in each column, so the visual theme makes no difference here.
    return themeNumber(8, m_visualTheme);
}

int CTarnwickFrame::GetReservedTheme2() const
{
    // The only row where a theme outside the known ranges gets 0 instead of the second column's
    // number.
    return themeNumber(9, m_visualTheme);
}
