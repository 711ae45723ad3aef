#pragma once

#include "platform/UiServices.h"

#include <memory>

/// Installs the widget implementations of the user-interface seams (message
/// boxes, file dialogs, the clipboard, the browser, the progress dialog) for
/// its lifetime and puts back what was there before.
class WidgetUiServices final
{
public:
    WidgetUiServices();
    ~WidgetUiServices();
    WidgetUiServices(const WidgetUiServices&) = delete;
    WidgetUiServices& operator=(const WidgetUiServices&) = delete;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    UiServices::Set m_before;
};
