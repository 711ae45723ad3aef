/*
 * Builds the widget seams in one heap block, installs pointers to them and keeps the set that
 * install returned for the destructor.
 */
#include "shell/WidgetUiServices.h"

#include "shell/WidgetSeams.h"

struct WidgetUiServices::Parts
{
    WidgetMessagePrompter prompter;
    WidgetFileDialogs fileDialogs;
    WidgetClipboard clipboard;
    WidgetUrlOpener urlOpener;
};

WidgetUiServices::WidgetUiServices() : m_parts(std::make_unique<Parts>())
{
    UiServices::Set set;
    set.prompter = &m_parts->prompter;
    set.fileDialogs = &m_parts->fileDialogs;
    set.clipboard = &m_parts->clipboard;
    set.urlOpener = &m_parts->urlOpener;
    set.makeProgress = [] { return std::make_unique<WidgetProgressReporter>(); };
    m_before = UiServices::install(set);
}

WidgetUiServices::~WidgetUiServices()
{
    // Runs before m_parts is destroyed, so the pointers are replaced while their targets still
    // exist.
    UiServices::install(m_before);
}
