/*
 * Asks for a comparison and a number, both handled as combo rows. The constructor loads the
 * remembered rows, the caller may then set texts or fix the comparison, and DoModal applies all of
 * this before showing the dialog. OnOK reads the rows back and stores them.
 */
#include "uikit/keywordtools/CNumberSelectDlg.h"

#include "platform/RegistryProfile.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kCompareMode = QStringLiteral("CompareMode");
const QString kNumber = QStringLiteral("Number");
constexpr int kHighestNumber = 10;

} // namespace

QStringList CompareModeTexts()
{
    return {QStringLiteral("Less Than"), QStringLiteral("Equal To"), QStringLiteral("More Than")};
}

CNumberSelectDlg::CNumberSelectDlg(QWidget* parent)
    : QDialog(parent),
      m_prompt(new QLabel(QStringLiteral("Delete keywords based on number of words"))),
      m_number(new QComboBox), m_comparison(new QComboBox)
{
    setWindowTitle(QStringLiteral("Number Selection"));
    comparison = GetProfileInt(kSettingsSection, kCompareMode, 0);
    // This is a row and not the number itself: the fallback 1 selects the number 2.
    numberIndex = GetProfileInt(kSettingsSection, kNumber, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNumberSelectDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* choice = new QHBoxLayout;
    choice->addWidget(m_comparison, 1);
    choice->addWidget(m_number);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addLayout(choice);
    layout->addWidget(buttons);
}

CNumberSelectDlg::~CNumberSelectDlg() = default;

void CNumberSelectDlg::OnInitDialog()
{
    // Cleared before filling, so running the dialog again does not double the entries.
    m_comparison->clear();
    m_comparison->addItems(CompareModeTexts());
    m_comparison->setCurrentIndex(comparison);
    if (!caption.isEmpty())
        setWindowTitle(caption);
    if (!prompt.isEmpty())
        m_prompt->setText(prompt);
    m_number->clear();
    // Number n lands in row n - 1, which is why a caller adds 1 to numberIndex; row 4 stands for
    // 5.
    for (int n = 1; n <= kHighestNumber; ++n)
        m_number->addItem(QString::number(n));
    m_number->setCurrentIndex(numberIndex);
    // Applied after the remembered row so that the caller's value wins over it.
    if (fixedComparison >= 0) {
        m_comparison->setCurrentIndex(fixedComparison);
        m_comparison->setEnabled(false);
    }
}

void CNumberSelectDlg::OnOK()
{
    // A disabled combo keeps its current row, so a fixed comparison arrives here too and is stored
    // like a chosen one.
    comparison = m_comparison->currentIndex();
    numberIndex = m_number->currentIndex();
    WriteProfileInt(kSettingsSection, kCompareMode, comparison);
    WriteProfileInt(kSettingsSection, kNumber, numberIndex);
    // done avoids accept, whose override would call OnOK again.
    done(QDialog::Accepted);
}

int CNumberSelectDlg::DoModal()
{
    OnInitDialog();
    return exec();
}
