/*
 * Builds a modal window that expands a text template on a worker and exports the resulting names.
 * OnGenerate checks and counts the template, then starts the worker, which reports through
 * onProgress and finally hands its names to onFinished. Both exports go through buildExportList,
 * which sorts m_names, takes the From-To range and joins it with the checked TLDs. The worker's
 * running state decides what is allowed: a second Generate becomes an abort, while exporting and
 * closing are refused. From, To and the template are kept in the profile between uses.
 */
#include "views/finder/CCharTemplGenDlg.h"

#include "foundation/FileChoosers.h"
#include "foundation/StringListUtils.h"
#include "foundation/TextFiles.h"
#include "platform/MessagePrompter.h"
#include "platform/ProgressReporter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "views/adding/CTLDCheckListBox.h"
#include "views/finder/CharTemplateExpander.h"
#include "views/finder/CharTemplateWorker.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kFromKey = QStringLiteral("Name Gen Export From");
const QString kToKey = QStringLiteral("Name Gen Export To");
const QString kTemplateKey = QStringLiteral("Name Gen Template");

// Multiplies before dividing, so the result is the percentage rounded down: 999 of 1000 gives 99.
// A total of 0, the value before the first generation, gives 0 instead of a division by zero.
int percentOf(std::uint64_t done, std::uint64_t total)
{
    return total == 0 ? 0 : int(done * 100 / total);
}

} // namespace

CCharTemplGenDlg::CCharTemplGenDlg(AddDomainList addDomainList, QWidget* parent)
    : QDialog(parent), m_addDomainList(std::move(addDomainList)), m_templateEdit(new QLineEdit),
      m_fromEdit(new QLineEdit), m_toEdit(new QLineEdit),
      m_status(new QLabel(QStringLiteral("Ready"))),
      m_generate(new QPushButton(QStringLiteral("Generate!"))), m_checkList(new CTLDCheckListBox),
      m_selectAll(new QCheckBox(QStringLiteral("Select / Unselect All"))),
      m_progress(new QProgressBar)
{
    setWindowTitle(QStringLiteral("Create Domain Names from Templates"));
    // Created here so that isGenerating and the busy checks can use m_worker without a null test.
    // Both callbacks capture this.
    m_worker = std::make_unique<CharTemplateWorker>(
        [this](std::uint64_t done) { onProgress(done); },
        [this](QStringList names) { onFinished(std::move(names)); });

    m_templateEdit->setText(GetProfileString(kSettingsSection, kTemplateKey, QString()));
    m_fromEdit->setText(QString::number(GetProfileInt(kSettingsSection, kFromKey, 1)));
    m_toEdit->setText(QString::number(GetProfileInt(kSettingsSection, kToKey, 1000)));
    // Plain text stops QLabel from guessing that a string is rich text and interpreting it as
    // markup.
    m_status->setTextFormat(Qt::PlainText);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);

    auto* help = new QLabel(QStringLiteral("? - Alphabets (a-z) + digits (0-9)\n& - Only alphabets "
                                           "(a-z)\n# - Only digits (0-9)\n^ - Only vowels\n% - "
                                           "Only consonents"));
    help->setTextFormat(Qt::PlainText);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Please type the text template here.\nEg: ???web")));
    left->addWidget(m_templateEdit);
    left->addWidget(help);
    left->addWidget(m_generate);
    left->addWidget(m_status);
    left->addWidget(m_progress);
    left->addStretch(1);

    auto* tldGroup = new QGroupBox(QStringLiteral("Create names for the following TLDs"));
    auto* tldLayout = new QVBoxLayout(tldGroup);
    auto* editList = new QPushButton(QStringLiteral("Edit TLD List..."));
    tldLayout->addWidget(m_checkList, 1);
    tldLayout->addWidget(m_selectAll);
    tldLayout->addWidget(editList);

    auto* range = new QGridLayout;
    range->addWidget(new QLabel(QStringLiteral("From #")), 0, 0);
    range->addWidget(m_fromEdit, 0, 1);
    range->addWidget(new QLabel(QStringLiteral("To #")), 0, 2);
    range->addWidget(m_toEdit, 0, 3);
    range->addWidget(
        new QLabel(QStringLiteral("Set 'From #' and 'To #' to 0 to export all entries.")), 1, 0, 1,
        4);
    auto* exportFile = new QPushButton(QStringLiteral("Export to text file..."));
    auto* exportList = new QPushButton(QStringLiteral("Export to program list"));
    auto* close = new QPushButton(QStringLiteral("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(exportFile);
    buttons->addWidget(exportList);
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(tldGroup, 1);
    // Installing this layout on the dialog gives the widgets in the nested layouts their parent,
    // which then deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(range);
    layout->addLayout(buttons);

    connect(m_generate, &QPushButton::clicked, this, &CCharTemplGenDlg::OnGenerate);
    connect(exportFile, &QPushButton::clicked, this, &CCharTemplGenDlg::OnExportToFile);
    connect(exportList, &QPushButton::clicked, this, &CCharTemplGenDlg::OnExportToList);
    // The clicked signal is sent for user clicks but not for setChecked, so changing the box from
    // code would not touch the list.
    connect(m_selectAll, &QCheckBox::clicked, this, &CCharTemplGenDlg::OnSelectAll);
    connect(editList, &QPushButton::clicked, m_checkList, &CTLDCheckListBox::EditTldList);
    connect(close, &QPushButton::clicked, this, &CCharTemplGenDlg::reject);
}

// Defined here, where CharTemplateWorker is a complete type; the header only declares that class,
// and the unique_ptr member needs the full type to delete it.
CCharTemplGenDlg::~CCharTemplGenDlg() = default;

// Fills the TLD list before the event loop starts. A caller that used exec directly would show the
// dialog without that step.
int CCharTemplGenDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CCharTemplGenDlg::OnInitDialog()
{
    m_checkList->FillTldList();
}

// Text that is not a number becomes 0 through toInt and is stored as 0.
void CCharTemplGenDlg::SaveSettings()
{
    WriteProfileInt(kSettingsSection, kFromKey, m_fromEdit->text().trimmed().toInt());
    WriteProfileInt(kSettingsSection, kToKey, m_toEdit->text().trimmed().toInt());
    WriteProfileString(kSettingsSection, kTemplateKey, m_templateEdit->text());
}

bool CCharTemplGenDlg::isGenerating() const
{
    return m_worker->isRunning();
}

double CCharTemplGenDlg::lastWorkerSeconds() const
{
    return m_worker->lastWorkerSeconds();
}

// Serves both labels of the button. While the worker runs, a click only asks it to stop; the label
// changes back in onFinished, when the worker has delivered its names.
void CCharTemplGenDlg::OnGenerate()
{
    SaveSettings();
    if (m_worker->isRunning()) {
        m_worker->abort();
        return;
    }
    const QString text = m_templateEdit->text();
    // The total is known before anything is made: a template beyond the
    // cap would exhaust memory long before it ended.
    const QString refusal = CharTemplateExpander::RefusalText(text);
    if (!refusal.isEmpty()) {
        UiServices::prompter().showMessage(refusal, windowTitle(), MessageButtons::Ok,
                                           MessageIcon::Warning);
        return;
    }
    // Must be set before start, because onProgress and onFinished measure against it.
    m_total = CharTemplateExpander::CountNames(text).value_or(0);
    m_progress->setValue(0);
    m_generate->setText(QStringLiteral("&Abort"));
    // The exchange moves the previous names out to the worker and leaves m_names empty, so names()
    // is empty until onFinished stores the new list.
    m_worker->start(text, std::exchange(m_names, QStringList()));
}

void CCharTemplGenDlg::onProgress(std::uint64_t done)
{
    m_progress->setValue(percentOf(done, m_total));
    m_status->setText(QStringLiteral("%1 / %2 words generated.").arg(done).arg(m_total));
}

// Also serves an aborted run: the bar is set from the names that arrived, so 300 names out of a
// total of 1200 leave it at 25 rather than 100.
void CCharTemplGenDlg::onFinished(QStringList names)
{
    m_names = std::move(names);
    m_progress->setValue(percentOf(std::uint64_t(m_names.size()), m_total));
    m_generate->setText(QStringLiteral("&Generate"));
    m_status->setText(QStringLiteral("%1 words generated.").arg(m_names.size()));
    // Sent last, so that a listener already finds the new names, the status text and the button
    // label in place.
    Q_EMIT generationFinished();
}

// Returns true after warning the user, which tells the caller to give up its action; returns false
// without a message when the worker is idle.
bool CCharTemplGenDlg::refuseWhileBusy(const QString& text)
{
    if (!m_worker->isRunning())
        return false;
    UiServices::prompter().showMessage(text, windowTitle(), MessageButtons::Ok,
                                       MessageIcon::Warning);
    return true;
}

// Qt also routes Escape and the window's close button through this method, so the busy check
// covers them as well as the Close button.
void CCharTemplGenDlg::reject()
{
    if (!refuseWhileBusy(QStringLiteral("Busy!\r\nPlease abort the word generation first.")))
        QDialog::reject();
}

void CCharTemplGenDlg::accept()
{
    if (!refuseWhileBusy(QStringLiteral("Busy!\r\nPlease abort the word generation first.")))
        QDialog::accept();
}

void CCharTemplGenDlg::OnSelectAll()
{
    m_checkList->CheckAll(m_selectAll->isChecked());
}

// Appends nothing and returns false if there are no names or the worker is running. The settings
// are saved first, so they are kept even when the export is refused.
bool CCharTemplGenDlg::buildExportList(QStringList& list)
{
    SaveSettings();
    // The running test is needed because m_names is empty during a generation; without it the user
    // would be told to generate words while that is happening.
    if (m_names.isEmpty() && !m_worker->isRunning()) {
        UiServices::prompter().showMessage(QStringLiteral("Please generate the words first!"),
                                           windowTitle(), MessageButtons::Ok,
                                           MessageIcon::Information);
        return false;
    }
    if (refuseWhileBusy(QStringLiteral("Busy!\r\nPlease wait for the word generation to end.")))
        return false;
    // Sorts the member itself, so From and To count positions in the sorted list, not in the order
    // of generation.
    SortUnique(false, m_names);
    // From is lowered by one for a zero-based start while To is passed unchanged: From 11 and To
    // 20 become 10 and 20, which cover the ten names at indexes 10 to 19.
    const int from = m_fromEdit->text().trimmed().toInt();
    const int to = m_toEdit->text().trimmed().toInt();
    // From and To count from 1 and both belong to the range.
    m_checkList->ExpandWithCheckedTlds(from - 1, m_names, to, list);
    m_checkList->SaveCheckStates();
    return true;
}

void CCharTemplGenDlg::OnExportToFile()
{
    QStringList list;
    if (!buildExportList(list))
        return;
    QString path;
    if (!AskSaveTextFileName(path))
        return;
    QString text;
    std::unique_ptr<ProgressReporter> progress = UiServices::makeProgress();
    progress->start(windowTitle());
    const qsizetype count = list.size();
    for (qsizetype i = 0; i < count; ++i) {
        text += list.at(i);
        text += QLatin1Char('\n');
        // Reports and polls for a cancel once per 1000 names to keep the loop cheap. The division
        // is safe because the body does not run when count is 0; index 2000 of 8000 shows 25.
        if (i % 1000 == 0) {
            progress->setPercent(int(i * 100 / count));
            if (progress->takeCancel())
                break;
        }
    }
    progress->finish();
    if (!WriteUnicodeTextFile(path, text))
        UiServices::prompter().showMessage(
            QStringLiteral("Unable to write the file:\r\n%1").arg(path), windowTitle(),
            MessageButtons::Ok, MessageIcon::Error);
}

void CCharTemplGenDlg::OnExportToList()
{
    QStringList list;
    if (!buildExportList(list))
        return;
    // Calling an empty std::function would throw, so a dialog made without a receiver skips this
    // step.
    if (m_addDomainList)
        m_addDomainList(list);
    SaveSettings();
    // Calls the base method directly because buildExportList has already ruled out a running
    // worker. The rejected result matters: the finder view adds names again for an accepted
    // dialog, and these were already delivered through the callback.
    QDialog::reject();
}
