#pragma once

#include "shell/ProjectDialogs.h"

#include <functional>

class QWidget;

/// The real project dialogs, shown modally over the frame.
class WidgetProjectDialogs final : public ProjectDialogs
{
public:
    /// `openFile` opens a file chosen with the Open Project dialog's
    /// "Browse..." button.
    WidgetProjectDialogs(QWidget* parent, std::function<bool(const QString&)> openFile);

    std::optional<QString> askProjectName(const QStringList& existingProjects) override;
    std::optional<int> askProjectToOpen(const QStringList& projects) override;
    MessageAnswer askChangeDataStore(const QString& richText) override;

    /// The file dialog filter of project files.
    void setFileFilter(const QString& filter) { m_filter = filter; }

private:
    QWidget* m_parent;
    std::function<bool(const QString&)> m_openFile;
    QString m_filter = QStringLiteral("Kestrava Files (*.[Kk][Vv][Ss][Aa]);;All Files (*)");
};
