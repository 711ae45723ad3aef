/*
 * Runs a modal dialog for entering several lines and a word position. The constructor loads the
 * stored position, which the caller may override before DoModal; OnInitDialog then moves the
 * public members into the controls. OnOK is the way back: it reads the controls, stores the
 * position and closes. Cancel skips that step, so the members keep their values.
 */
#include "uikit/CMultiRowEntryDlg.h"

#include "platform/RegistryProfile.h"
#include "uikit/WindowPlacement.h"
#include "uikit/WordPosition.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

const QString kWordPosition = QStringLiteral("Word Position");
const QString kMultiRowEntryDlgPlacementSection = QStringLiteral("Multi Row Entry Dlg");

} // namespace

CMultiRowEntryDlg::CMultiRowEntryDlg(QWidget* parent)
    : QDialog(parent),
      m_prompt(
          new QLabel(QStringLiteral("Please type in the words to search for (one entry per row)"))),
      m_textBox(new QPlainTextEdit),
      m_positionLabel(new QLabel(QStringLiteral("Please specify the word location"))),
      m_positionCombo(new QComboBox), m_ok(nullptr), m_cancel(nullptr)
{
    setWindowTitle(QStringLiteral("Multiple Row Entry"));
    setSizeGripEnabled(true);
    wordPosition = GetProfileInt(kSettingsSection, kWordPosition, 0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMultiRowEntryDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_prompt->setWordWrap(true);
    auto* position = new QHBoxLayout;
    position->addWidget(m_positionLabel);
    position->addWidget(m_positionCombo, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_textBox, 1);
    layout->addLayout(position);
    layout->addWidget(buttons);
}

CMultiRowEntryDlg::~CMultiRowEntryDlg() = default;

void CMultiRowEntryDlg::OnInitDialog()
{
    // Anything beyond kMaxTextLength characters is cut off here.
    m_textBox->setPlainText(text.left(kMaxTextLength));
    m_positionCombo->clear();
    m_positionCombo->addItems(WordPositionTexts());
    // Needs the entries added above; applyPositionMode may replace this choice further down.
    m_positionCombo->setCurrentIndex(wordPosition);
    if (!caption.isEmpty())
        setWindowTitle(caption);
    if (!prompt.isEmpty())
        m_prompt->setText(prompt);
    // Hidden widgets leave their room to the text box, which stretches.
    m_positionLabel->setVisible(!hidePosition);
    m_positionCombo->setVisible(!hidePosition);
    applyPositionMode();
    if (readOnly) {
        m_ok->hide();
        m_cancel->setText(QStringLiteral("Close"));
        m_textBox->setEnabled(false);
    }
    // Puts the cursor after the existing text, so typing continues it.
    m_textBox->moveCursor(QTextCursor::End);
    RestoreWindowPlacement(*this, kMultiRowEntryDlgPlacementSection);
}

// Narrows the position choice to what positionMode permits. Modes 0 to 4 select that index and
// lock the box, and kFreeChoice leaves everything as it is. The other modes keep only the first
// two entries.
void CMultiRowEntryDlg::applyPositionMode()
{
    if (positionMode >= 0 && positionMode <= 4) {
        m_positionCombo->setCurrentIndex(positionMode);
        m_positionCombo->setEnabled(false);
        return;
    }
    if (positionMode == kFreeChoice)
        return;
    // Removes from the end so the first two entries keep their indexes; with five entries, 4, 3
    // and 2 go in that order.
    while (m_positionCombo->count() > 2)
        m_positionCombo->removeItem(m_positionCombo->count() - 1);
    if (positionMode == kFixedStart || positionMode == kFixedEnd) {
        m_positionCombo->setCurrentIndex(positionMode == kFixedStart ? 0 : 1);
        m_positionCombo->setEnabled(false);
    } else if (wordPosition > 1) {
        // The wanted entry has just been removed: a wordPosition of 3 falls back to index 0, while
        // 1 stays selected.
        m_positionCombo->setCurrentIndex(0);
    }
}

void CMultiRowEntryDlg::OnOK()
{
    text = m_textBox->toPlainText();
    // Reduces existing CR LF pairs to LF first; otherwise the next step would turn them into CR CR
    // LF. "a", LF, "b" ends as "a", CR LF, "b".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    wordPosition = m_positionCombo->currentIndex();
    WriteProfileInt(kSettingsSection, kWordPosition, wordPosition);
    done(QDialog::Accepted);
}

int CMultiRowEntryDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CMultiRowEntryDlg::done(int result)
{
    // OK and Cancel both pass through here, so the placement is saved either way.
    SaveWindowPlacement(*this, kMultiRowEntryDlgPlacementSection);
    QDialog::done(result);
}
