/*
 * Shows a list of names in a modal dialog and hands back the chosen row. The caller fills the
 * public members and runs DoModal, which copies them into the controls; accept copies the row and
 * prompt back, so Cancel leaves them as they were.
 */
#include "uikit/CMenuListDlg.h"

#include "uikit/EntryDialogText.h"
#include "uikit/WindowPlacement.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

const QString kMenuListDlgPlacementSection = QStringLiteral("Menu List Dialog");

} // namespace

CMenuListDlg::CMenuListDlg(QWidget* parent)
    : QDialog(parent), m_prompt(new QLabel(QStringLiteral("Please select the list to copy to."))),
      m_list(new QListWidget)
{
    setWindowTitle(QStringLiteral("Copy to another list"));
    setSizeGripEnabled(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMenuListDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_list->currentRow() >= 0)
            accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
}

CMenuListDlg::~CMenuListDlg() = default;

void CMenuListDlg::OnInitDialog()
{
    ApplyCaptionAndPrompt(*this, caption, *m_prompt, prompt);
    m_list->clear();
    m_list->addItems(names);
    // Must follow addItems, since a row can only become current once it exists.
    m_list->setCurrentRow(selection);
    RestoreWindowPlacement(*this, kMenuListDlgPlacementSection);
}

int CMenuListDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CMenuListDlg::accept()
{
    // This is -1 when no row is current, for example with an empty list.
    selection = m_list->currentRow();
    prompt = m_prompt->text();
    done(QDialog::Accepted);
}

void CMenuListDlg::done(int result)
{
    // Both accept and reject end here, so the placement is kept whichever way the dialog closes.
    SaveWindowPlacement(*this, kMenuListDlgPlacementSection);
    QDialog::done(result);
}
