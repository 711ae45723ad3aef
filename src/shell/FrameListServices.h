#pragma once

#include "uikit/list/ListFrameServices.h"

#include <QPointer>

class CTarnwickFrame;

/// What the lists ask of the main frame, answered by the frame: its theme,
/// its command routing, its refresh and the colours and column dialogs
/// over the frame. The menus that later parts of the frame bring are not
/// there yet: menus load as none, and web searches have no address.
class FrameListServices : public ListFrameServices
{
public:
    explicit FrameListServices(CTarnwickFrame* frame);

    int controlTheme() const override;
    int tabAppearance() const override;
    int tabColorSet() const override;
    std::unique_ptr<QMenu> loadMenu(int resourceId) override;
    bool showContextMenu(QMenu& menu, const QPoint& globalPos) override;
    void postCommand(int commandId) override;
    void sendCommand(int commandId) override;
    void refreshViews(int hint) override;
    QString webSearchUrl(int engineCommand, const QString& keyword, const QString& country,
                         int resultCount) override;
    bool runColorsDialog(const QString& section, bool specialRows) override;
    std::optional<QString> runSetupColumnsDialog(const QString& section, const QString& currentSpec,
                                                 const QString& catalogue, bool copyMode) override;

private:
    QPointer<CTarnwickFrame> m_frame;
};
