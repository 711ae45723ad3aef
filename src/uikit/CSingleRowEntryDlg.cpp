/*
 * Asks for one line of text in a modal dialog. The caller fills the public fields and calls
 * DoModal, which copies them into the controls before the event loop starts; OnOK copies the
 * result back and leaves it to the combo box whether the dialog may close.
 */
#include "uikit/CSingleRowEntryDlg.h"

#include "uikit/CPersistentComboBox.h"
#include "uikit/EntryDialogText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CSingleRowEntryDlg::CSingleRowEntryDlg(QWidget* parent)
    : QDialog(parent),
      m_prompt(new QLabel(QStringLiteral("Please type in, into the box below and click OK"))),
      m_combo(new CPersistentComboBox)
{
    setWindowTitle(QStringLiteral("Enter the name"));
    m_prompt->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSingleRowEntryDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_combo);
    layout->addWidget(buttons);
}

CSingleRowEntryDlg::~CSingleRowEntryDlg() = default;

void CSingleRowEntryDlg::OnInitDialog()
{
    ApplyCaptionAndPrompt(*this, caption, *m_prompt, prompt);
    // Init can put the remembered selection into the edit field, so the caller's text is set after
    // it and wins.
    m_combo->Init(caption, kMaxEntries, trim);
    if (!text.isEmpty())
        m_combo->setEditText(text);
    // The remembered text is offered selected, so typing replaces it rather
    // than adding to it.
    m_combo->setFocus();
    m_combo->lineEdit()->selectAll();
}

void CSingleRowEntryDlg::OnOK()
{
    text = m_combo->currentText();
    prompt = m_prompt->text();
    // AddEntry may trim text in place. The dialog closes through done because accept is overridden
    // to call OnOK and would recurse.
    if (m_combo->AddEntry(text))
        done(QDialog::Accepted);
}

int CSingleRowEntryDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

QString CSingleRowEntryDlg::promptText() const
{
    return m_prompt->text();
}
