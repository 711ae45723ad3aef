#include "shell/FrameListServices.h"

#include "shell/CTarnwickFrame.h"
#include "shell/CommandRegistry.h"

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
    if (!m_frame)
        return false;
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
    if (m_frame)
        m_frame->commands().execute(commandId);
}

void FrameListServices::refreshViews(int hint)
{
    if (m_frame)
        m_frame->OnRefreshHint(hint);
}

QString FrameListServices::webSearchUrl(int, const QString&, const QString&, int)
{
    return QString();
}

bool FrameListServices::runColorsDialog(const QString&, bool)
{
    return false;
}

std::optional<QString> FrameListServices::runSetupColumnsDialog(const QString&, const QString&,
                                                                const QString&)
{
    return std::nullopt;
}
