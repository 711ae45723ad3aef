/*
 * Runs the modal project dialogs and turns their outcome into plain values, with nullopt or Cancel
 * when the user backs out.
 */
#include "shell/WidgetProjectDialogs.h"

#include "foundation/HiddenText.h"
#include "shell/CProjectOpenDlg.h"
#include "shell/CProjectSaveAsDlg.h"

#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>

WidgetProjectDialogs::WidgetProjectDialogs(QWidget* parent,
                                           std::function<bool(const QString&)> openFile)
    : m_parent(parent), m_openFile(std::move(openFile))
{
}

std::optional<QString> WidgetProjectDialogs::askProjectName(const QStringList& existingProjects)
{
    CProjectSaveAsDlg dlg(existingProjects, m_parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.projectName();
}

std::optional<int> WidgetProjectDialogs::askProjectToOpen(const QStringList& projects)
{
    // A file chosen with "Browse..." opens once the dialog is gone.
    QString browsed;
    // The callback only notes the path. It refers to a local declared before the dialog, which
    // therefore outlives it.
    CProjectOpenDlg dlg(
        projects, [&browsed](const QString& path) { browsed = path; }, m_filter, m_parent);
    const bool ok = dlg.exec() == QDialog::Accepted;
    // Comes before the test of the result, so a browsed file opens however the dialog was closed.
    // Without an m_openFile the path is dropped.
    if (!browsed.isEmpty() && m_openFile)
        m_openFile(browsed);
    if (!ok)
        return std::nullopt;
    return dlg.selectedIndex();
}

MessageAnswer WidgetProjectDialogs::askChangeDataStore(const QString& richText)
{
    QMessageBox box(QMessageBox::Question, GetProductTitle(), richText,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_parent);
    box.setTextFormat(Qt::RichText);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    // Takes Cancel and any result other than the two above, so only an explicit Yes or No counts
    // as a decision.
    default:
        return MessageAnswer::Cancel;
    }
}
