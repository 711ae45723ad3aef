// The product news: the request, and showing an item as a toast or in its
// tool window.
#include "views/frame/CMainFrame.h"

#include "foundation/SiteLinks.h"
#include "lookup/LookupResultHandler.h"
#include "shell/CommandRegistry.h"
#include "uikit/CModelessWindowRegistry.h"
#include "views/frame/CNewsDialog.h"

#include <utility>

namespace {

const QString kNewsWindow = QStringLiteral("Product News");

} // namespace

// The registry gets a bare pointer while the frame keeps ownership of the dialog, so the dialog
// must stay alive as long as the registry may use it.
void CMainFrame::createModelessWindows()
{
    m_modeless = std::make_unique<CModelessWindowRegistry>(this);
    m_newsDialog = std::make_unique<CNewsDialog>();
    m_modeless->Add(kNewsWindow, m_newsDialog.get());
}

void CMainFrame::registerNewsCommands()
{
    CommandRegistry& c = commands();
    c.setHandler(32967, [this] { OnShowNews(); });
    c.setHandler(32968, [this] { OnRequestNews(); });
}

// Clears the pending mark first, so a news request made by hand also spares the automatic one that
// postPendingNews would send.
void CMainFrame::OnRequestNews()
{
    m_newsCheckPending = false;
    // Reads the quiet flag and resets it in one step, so it covers this request only and the next
    // one uses the plain "NEWS" key again.
    const QString asker = std::exchange(m_quietNewsRequest, false)
                              ? QString::fromUtf16(LookupResultHandler::kQuietNewsKey)
                              : QStringLiteral("NEWS");
    QString url = GetSiteBaseUrl();
    BuildSitePageUrl(QStringLiteral("news"), url);
    StartHttpGet(url, asker, QStringLiteral("NEWS"), 5000, QStringLiteral("text/xml"), true);
}

// Info without a link goes to a toast; everything else goes to the news window. value() yields an
// empty string for a missing entry, so before any item has been set this returns without showing
// anything.
void CMainFrame::OnShowNews()
{
    QString alert = m_newsItem.value(0);
    QString info = m_newsItem.value(1);
    const QString update = m_newsItem.value(2);
    const QString url = m_newsItem.value(3);
    const QString anchor = m_newsItem.value(4);
    // A short message with a link deserves the window.
    if (!info.isEmpty() && !url.isEmpty()) {
        // Info takes the place of the alert text, and clearing it makes the toast branch below
        // pass.
        alert = info;
        info.clear();
    }
    if (!info.isEmpty()) {
        ShowPopup(update, info);
        return;
    }
    if (alert.isEmpty() && update.isEmpty())
        return;
    if (!update.isEmpty())
        alert += QStringLiteral("\r\n\r\n") + update;
    // With an empty alert the text would start with the line breaks added above; trimming removes
    // them.
    alert = alert.trimmed();
    if (m_newsDialog->isCreated() && m_newsDialog->isVisible())
        m_modeless->Hide(kNewsWindow);
    else
        m_modeless->Show(kNewsWindow);
    m_newsDialog->setNews(alert, url, anchor);
    m_newsDialog->ShowNews();
}

CNewsDialog* CMainFrame::newsDialog() const
{
    return m_newsDialog.get();
}

// The order is fixed: OnShowNews reads the entries by position, 0 for the alert up to 4 for the
// anchor.
void CMainFrame::SetNewsItem(const QString& alert, const QString& info, const QString& update,
                             const QString& url, const QString& anchor)
{
    // The news dialog shows these once it exists.
    m_newsItem = {alert, info, update, url, anchor};
}

void CMainFrame::postPendingNews()
{
    if (!m_newsCheckPending)
        return;
    // Cleared now, so the lookups of this command ask for the news once.
    m_newsCheckPending = false;
    // Set before the command is posted, because OnRequestNews consumes the flag when the command
    // runs.
    m_quietNewsRequest = true;
    PostCommand(32968);
}
