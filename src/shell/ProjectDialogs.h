#pragma once

#include "platform/MessagePrompter.h"

#include <QString>
#include <QStringList>

#include <optional>

/// The dialogs of the frame's project commands. The shell shows the real
/// dialogs; tests script the answers.
class ProjectDialogs
{
public:
    virtual ~ProjectDialogs() = default;
    /// "Save Project As": the cleaned project name on OK.
    virtual std::optional<QString> askProjectName(const QStringList& existingProjects) = 0;
    /// "Open Project": the selected index on OK (-1 when nothing is selected).
    virtual std::optional<int> askProjectToOpen(const QStringList& projects) = 0;
    /// The question before the data store folder is changed; `richText` is
    /// fixed markup with every inserted value escaped. Yes, No or Cancel.
    virtual MessageAnswer askChangeDataStore(const QString& richText) = 0;
};
