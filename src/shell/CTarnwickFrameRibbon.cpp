// The framework's own ribbon: its tabs, its quick-access row and its
// customisation, for a frame that brings none of its own.

#include "shell/CTarnwickFrame.h"

#include "shell/CCustomizeCommandBarsDlg.h"
#include "shell/CommandRegistry.h"
#include "shell/RibbonBar.h"
#include "shell/RibbonHost.h"

namespace {

/// Captions of the framework's ribbon commands that a frame may not have
/// given a caption of its own.
struct FrameworkCaption
{
    // The text is kept untranslated so that the table can be constexpr; CreateRibbonTabs passes it
    // through tr().
    int id;
    const char* text;
};
constexpr FrameworkCaption kCaptions[] = {
    {57600, "&New"},      {57601, "&Open..."},  {57603, "&Save"},
    {57606, "Print Pre&view"}, {57607, "&Print..."}, {57634, "&Copy"},
    {57635, "Cu&t"},      {57636, "&Find..."},  {57637, "&Paste"},
    {57639, "Paste &Special..."}, {57641, "R&eplace..."}, {57643, "&Undo"},
};

/// The framework's customisation pages, in its order.
constexpr int kFrameworkPages[] = {
    CCustomizeCommandBarsDlg::QuickAccessPage,
    CCustomizeCommandBarsDlg::KeyboardPage,
    CCustomizeCommandBarsDlg::OptionsPage,
};

} // namespace

// Creates the host on first use and keeps it in the frame. m_commands must be set by then, since
// it is dereferenced here.
RibbonHost& CTarnwickFrame::ribbonHost()
{
    if (!m_ribbonHost)
        m_ribbonHost = std::make_unique<RibbonHost>(*this, *m_commands);
    return *m_ribbonHost;
}

// Unlike ribbonHost(), this creates nothing: callers get null until a host exists and must be
// ready for that.
RibbonBar* CTarnwickFrame::ribbon() const
{
    return m_ribbonHost ? m_ribbonHost->ribbon() : nullptr;
}

void CTarnwickFrame::ApplyRibbonSetting()
{
    // Any mode but 0 asks for the ribbon. In mode 0 a frame that never made a host has nothing to
    // switch back, so none is created for it.
    if (commandBarsMode() != 0)
        CreateRibbon();
    else if (m_ribbonHost)
        m_ribbonHost->ShowClassic();
}

bool CTarnwickFrame::CreateRibbon()
{
    // The callback fills the bar, tabs first: CreateRibbonTabs also registers the captions of the
    // commands in the quick-access row. Success means that ShowRibbon returned a bar; the results
    // of the two fillers are not used.
    return ribbonHost().ShowRibbon(RibbonHost::FrameworkForm(), [this](RibbonBar& bar) {
        CreateRibbonTabs(bar);
        SetupQuickAccess(bar);
    }) != nullptr;
}

bool CTarnwickFrame::CreateRibbonTabs(RibbonBar& bar)
{
    // Each id placed below and in SetupQuickAccess has an entry in this table, so a command added
    // to either needs one here too.
    for (const FrameworkCaption& caption : kCaptions)
        m_commands->action(caption.id, tr(caption.text));
    const QString home = tr("&Home");
    RibbonGroup* file = bar.addGroup(home, tr("&File"));
    for (const int id : {57600, 57601, 57603})
        file->addButton(id);
    file->addSplitButton(57607, {57607, 57606});

    const QString edit = tr("&Edit");
    RibbonGroup* clipboard = bar.addGroup(edit, tr("&Clipboard"));
    clipboard->addSplitButton(57637, {57637, 57639});
    for (const int id : {57635, 57634, 57641})
        clipboard->addButton(id);
    RibbonGroup* editing = bar.addGroup(edit, tr("&Editing"));
    for (const int id : {57636, 57641})
        editing->addButton(id);
    return true;
}

bool CTarnwickFrame::SetupQuickAccess(RibbonBar& bar)
{
    // The same row serves as the current content and as the defaults, so both start out equal.
    const QList<int> row{57603, 57643, 57607};
    bar.setQuickAccess(row);
    bar.setQuickAccessDefaults(row);
    return true;
}

void CTarnwickFrame::CustomizeCommandBars(int page)
{
    CCustomizeCommandBarsDlg dialog(*m_commands, ribbon(), this);
    // Pages 0 to 2 are positions in kFrameworkPages, so 1 opens KeyboardPage. A negative number or
    // one from 3 up is passed on unchanged as the dialog's own page number.
    dialog.setCurrentPage(page >= 0 && page < int(std::size(kFrameworkPages)) ? kFrameworkPages[page]
                                                                              : page);
    dialog.exec();
}
