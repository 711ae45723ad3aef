/*
 * Answers the lists' requests by passing them on to the main frame, which is held through a
 * QPointer that turns null once the frame is destroyed. Calls that read from or act on the frame
 * check it first and fall back to a default, an empty result or no action. The search addresses
 * are built without the frame, and the two setup dialogs take it only as their parent.
 */
#include "shell/FrameListServices.h"

#include "foundation/SearchLinks.h"
#include "shell/CTarnwickFrame.h"
#include "shell/CommandRegistry.h"
#include "uikit/list/CListColSetupDlg.h"
#include "uikit/list/CListCtrlVisualSetupDlg.h"
#include "uikit/list/ListCommandIds.h"

#include <QMenu>

FrameListServices::FrameListServices(CTarnwickFrame* frame) : m_frame(frame) {}

int FrameListServices::controlTheme() const
{
    return m_frame ? m_frame->GetControlTheme() : kDefaultControlTheme;
}

int FrameListServices::tabAppearance() const
{
    return m_frame ? m_frame->GetTabAppearance() : -1;
}

int FrameListServices::tabColorSet() const
{
    return m_frame ? m_frame->GetTabColorSet() : -1;
}

std::unique_ptr<QMenu> FrameListServices::loadMenu(int resourceId)
{
    return m_frame ? m_frame->LoadMenuResource(resourceId) : nullptr;
}

bool FrameListServices::showContextMenu(QMenu& menu, const QPoint& globalPos)
{
    // False means no menu was shown. True covers a menu dismissed without a choice too, since the
    // result of exec is not looked at.
    if (!m_frame)
        return false;
    // The list that built the menu routes the chosen command (its
    // QMenu::triggered); the frame only owns the popup.
    menu.exec(globalPos);
    return true;
}

void FrameListServices::postCommand(int commandId)
{
    if (m_frame)
        m_frame->PostCommand(commandId);
}

void FrameListServices::sendCommand(int commandId)
{
    // Runs the command before returning. The result of execute is dropped, so the caller does not
    // learn of a command that nothing handled.
    if (m_frame)
        m_frame->commands().execute(commandId);
}

void FrameListServices::refreshViews(int hint)
{
    if (m_frame)
        m_frame->OnRefreshHint(hint);
}

QString FrameListServices::webSearchUrl(int engineCommand, const QString& keyword,
                                        const QString& country, int count)
{
    // A command id outside the three engines ends in the default case and gives an empty string.
    switch (ListViewCommand(engineCommand)) {
    case ListViewCommand::SearchGoogle: {
        QString url;
        return SearchGoogle(keyword, count, country, url) ? url : QString();
    }
    case ListViewCommand::SearchYahoo:
        return BuildYahooSearchUrl(keyword, count, country);
    case ListViewCommand::SearchBing:
        return BuildBingSearchUrl(keyword, count, country);
    default:
        return QString();
    }
}

bool FrameListServices::runColorsDialog(const QString& section, bool specialRows)
{
    CListCtrlVisualSetupDlg dialog(m_frame);
    dialog.setSection(section);
    dialog.setSpecialRows(specialRows);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> FrameListServices::runSetupColumnsDialog(const QString& section,
                                                                const QString& currentSpec,
                                                                const QString& catalogue,
                                                                bool copyMode)
{
    CListColSetupDlg dialog(m_frame);
    if (copyMode)
        dialog.setUpForCopy();
    dialog.setSection(section);
    dialog.setSpec(currentSpec);
    dialog.setCatalogue(catalogue);
    // An empty optional marks a cancelled dialog, which keeps it apart from an accepted spec that
    // is itself empty.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.spec();
}
