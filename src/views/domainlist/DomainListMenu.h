#pragma once

#include <QMenu>

#include <functional>
#include <memory>

/// The domain list's context menu (resource 145). Every item carries its
/// command id as data, and is enabled as `enabled` says.
std::unique_ptr<QMenu> BuildDomainListMenu(const std::function<bool(int)>& enabled);

/// The caption of a command in that menu; empty for a command it lacks.
QString DomainListMenuText(int commandId);
