#pragma once

#include <QDialog>
#include <QStringList>

class CKestravaDoc;
class QLabel;
class QListWidget;

/// "Domain Categories": the document's categories as a check list. For one
/// domain its current categories start ticked and the caption names it;
/// for several domains nothing starts ticked. It only collects the ticked
/// names; the caller applies them.
class CDomainCatDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDomainCatDlg)

public:
    /// `domainName` empty for a selection of several domains.
    CDomainCatDlg(CKestravaDoc* doc, const QString& domainName, const QString& prompt,
                  QWidget* parent = nullptr);
    ~CDomainCatDlg() override;

    /// The ticked names at OK, in list order; empty after Cancel.
    const QStringList& checkedCategories() const { return m_checked; }
    QListWidget* checkList() const { return m_list; }
    QLabel* promptLabel() const { return m_prompt; }

    void accept() override;

private:
    QStringList m_checked;
    QLabel* m_prompt;
    QListWidget* m_list;
};
