/*
 * Builds a modal window that merges up to three word lists into candidate names and collects the
 * checked TLDs for the caller. OnInitDialog loads the saved lists, and OnOK stores them, checks
 * the size of the merge, runs it and closes the dialog. The merge runs on the user interface
 * thread and processes events as it goes, so button handlers can be entered while it is still on
 * the stack. They share m_busy, which marks that state, and m_abort, through which OnOK and reject
 * ask the merge to stop.
 */
#include "views/finder/CKeywordListDlg.h"

#include "foundation/FileChoosers.h"
#include "foundation/Folders.h"
#include "foundation/ProgramResources.h"
#include "foundation/StringListUtils.h"
#include "foundation/TextFiles.h"
#include "platform/EventPumpPacer.h"
#include "platform/MessagePrompter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "views/adding/CTLDCheckListBox.h"
#include "views/finder/KeywordMerge.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Registers the resource collection named views, which Qt requires for resources in a static
// library. The macro must not be used inside a namespace, so this function stays outside the
// unnamed one below.
static void initWordListResources()
{
    Q_INIT_RESOURCE(views);
}

namespace {

// Indexed by list number, so the order must match the three boxes from left to right.
const QString kDontUseKeys[CKeywordListDlg::kListCount] = {QStringLiteral("KWGen-Disable-Left"),
                                                           QStringLiteral("KWGen-Disable-Mid"),
                                                           QStringLiteral("KWGen-Disable-Right")};
const QString kHyphensKey = QStringLiteral("KWGen-Hyphens");
// Resource names by list number; OnAuto turns the chosen number into text to load it.
constexpr int kAutoResources[CKeywordListDlg::kListCount] = {147, 148, 149};

} // namespace

CKeywordListDlg::CKeywordListDlg(QWidget* parent)
    : QDialog(parent), m_hyphens(new QCheckBox(QStringLiteral("Use Hyphens"))),
      m_selectAll(new QCheckBox(QStringLiteral("Select / Unselect"))),
      m_checkList(new CTLDCheckListBox), m_progress(new QProgressBar),
      m_ok(new QPushButton(QStringLiteral("OK")))
{
    // Has to run before OnAuto can load a word list from the resources.
    initWordListResources();
    setWindowTitle(QStringLiteral("Domain Names From Keywords"));
    auto* intro = new QLabel(QStringLiteral(
        "Domain names are created by merging the entries in the three lists below. The 'Auto' "
        "buttons will load a default set of words into each of these windows. You can also "
        "manually type in the words or load from a text file."));
    intro->setWordWrap(true);

    auto* lists = new QGridLayout;
    for (int i = 0; i < kListCount; ++i) {
        m_lists[size_t(i)] = new QPlainTextEdit;
        m_dontUse[size_t(i)] = new QCheckBox(QStringLiteral("Don't use"));
        // Calling setChecked does not send clicked, so the box for the words is not disabled here;
        // OnInitDialog does that by calling OnDontUse.
        m_dontUse[size_t(i)]->setChecked(GetProfileInt(kSettingsSection, kDontUseKeys[i], 0) != 0);
        auto* autoButton = new QPushButton(QStringLiteral("Auto"));
        auto* clear = new QPushButton(QStringLiteral("Clear List"));
        auto* load = new QPushButton(QStringLiteral("..."));
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(autoButton);
        buttons->addWidget(clear);
        buttons->addWidget(load);
        lists->addWidget(m_dontUse[size_t(i)], 0, i);
        lists->addWidget(m_lists[size_t(i)], 1, i);
        lists->addLayout(buttons, 2, i);
        // The lambdas copy i, as the loop variable is gone by the time a button is pressed.
        connect(autoButton, &QPushButton::clicked, this, [this, i] { OnAuto(i); });
        connect(clear, &QPushButton::clicked, this, [this, i] { OnClearList(i); });
        connect(load, &QPushButton::clicked, this, [this, i] { OnLoadFile(i); });
        connect(m_dontUse[size_t(i)], &QCheckBox::clicked, this, [this, i] { OnDontUse(i); });
    }
    m_hyphens->setChecked(GetProfileInt(kSettingsSection, kHyphensKey, 0) != 0);

    auto* tldGroup = new QGroupBox(QStringLiteral("TLD / ccTLD List"));
    auto* tldLayout = new QVBoxLayout(tldGroup);
    auto* editList = new QPushButton(QStringLiteral("Edit TLD List..."));
    tldLayout->addWidget(m_checkList, 1);
    tldLayout->addWidget(m_selectAll);
    tldLayout->addWidget(editList);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    m_ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_hyphens);
    buttons->addWidget(m_progress, 1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);

    auto* top = new QHBoxLayout;
    top->addLayout(lists, 3);
    top->addWidget(tldGroup, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &CKeywordListDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CKeywordListDlg::reject);
    connect(m_selectAll, &QCheckBox::clicked, this, &CKeywordListDlg::OnSelectAll);
    connect(editList, &QPushButton::clicked, m_checkList, &CTLDCheckListBox::EditTldList);
}

CKeywordListDlg::~CKeywordListDlg() = default;

// The name is appended directly, so the application data folder has to end with a slash.
QString CKeywordListDlg::WordListFolder()
{
    return GetAppDataFolder() + QStringLiteral("WordList/");
}

// File numbers start at 1 while lists start at 0: list 0 is stored in w-1.txt and list 2 in
// w-3.txt.
QString CKeywordListDlg::wordListFile(int list)
{
    return WordListFolder() + QStringLiteral("w-%1.txt").arg(list + 1);
}

int CKeywordListDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

// Creates the folder, including missing parents, before reading. The text variable is new for each
// list, so the words of one cannot show up in the next box.
void CKeywordListDlg::OnInitDialog()
{
    m_checkList->FillTldList();
    QDir().mkpath(WordListFolder());
    for (int i = 0; i < kListCount; ++i) {
        QString text;
        ReadTextFile(wordListFile(i), text);
        m_lists[size_t(i)]->setPlainText(text);
        OnDontUse(i);
    }
}

// Clears the output first, so an index out of range or a list marked as not used gives an empty
// list and 0, whatever the caller passed in.
int CKeywordListDlg::GetWordList(int list, QStringList& words) const
{
    words.clear();
    if (list < 0 || list >= kListCount || m_dontUse[size_t(list)]->isChecked())
        return 0;
    words = KeywordMerge::SplitWordList(m_lists[size_t(list)]->toPlainText());
    return int(words.size());
}

// Reads the boxes before any event is processed, so typing during the merge does not affect it.
// m_busy is set around the whole run because the events handled inside can call OnOK or reject
// again.
void CKeywordListDlg::MergeWordLists()
{
    m_busy = true;
    std::array<QStringList, kListCount> lists;
    for (int i = 0; i < kListCount; ++i)
        GetWordList(i, lists[size_t(i)]);
    EventPumpPacer pacer;
    names = KeywordMerge::Merge(lists, m_hyphens->isChecked(), [&](int index, int count) {
        // Lets "Abort!" be pressed between two words of the leading list.
        if (pacer.due())
            QCoreApplication::processEvents();
        // Shows the share of leading words reached: index 3 of 12 gives 25.
        m_progress->setValue(index * 100 / count);
        // Returning false asks the merge to stop. The flag is read after the events, so a press on
        // the button counts at once.
        return !m_abort;
    });
    m_busy = false;
}

// Runs the whole job on the first press. A press during the merge arrives as a nested call, which
// only sets m_abort and returns, leaving the outer call to finish and close the dialog.
void CKeywordListDlg::OnOK()
{
    if (m_busy) {
        m_abort = true;
        return;
    }
    // Clears a request left over from an earlier run, which would otherwise stop this merge at its
    // first check.
    m_abort = false;
    for (int i = 0; i < kListCount; ++i)
        WriteProfileInt(kSettingsSection, kDontUseKeys[i],
                        m_dontUse[size_t(i)]->isChecked() ? 1 : 0);
    WriteProfileInt(kSettingsSection, kHyphensKey, m_hyphens->isChecked() ? 1 : 0);
    QDir().mkpath(WordListFolder());
    // Saves the full text of each box, including lists marked as not used. This comes before the
    // size check, so the words are kept even if the merge is refused.
    for (int i = 0; i < kListCount; ++i)
        WriteUnicodeTextFile(wordListFile(i), m_lists[size_t(i)]->toPlainText());
    if (refuseOversizedMerge())
        return;
    m_ok->setText(QStringLiteral("Abort!"));
    MergeWordLists();
    SortUnique(false, names);
    // After an abort the previous tlds stay untouched; the rejected result tells the caller to
    // ignore them and the names.
    if (!m_abort) {
        tlds.clear();
        m_checkList->GetCheckedTlds(tlds);
    }
    m_ok->setText(QStringLiteral("OK"));
    done(m_abort ? QDialog::Rejected : QDialog::Accepted);
}

// Returns true after telling the user, and OnOK then stops before changing the button. The count
// uses the same lists and hyphen setting that MergeWordLists reads next.
bool CKeywordListDlg::refuseOversizedMerge()
{
    std::array<QStringList, kListCount> lists;
    for (int i = 0; i < kListCount; ++i)
        GetWordList(i, lists[size_t(i)]);
    // Counted before anything is made: a merge beyond the cap would exhaust
    // memory long before it ended. The dialog stays open for other lists.
    const QString refusal =
        KeywordMerge::RefusalText(KeywordMerge::CountNames(lists, m_hyphens->isChecked()));
    if (refusal.isEmpty())
        return false;
    UiServices::prompter().showMessage(refusal, windowTitle(), MessageButtons::Ok,
                                       MessageIcon::Warning);
    return true;
}

// Closing during the merge would end the dialog while OnOK is still running in it. The request is
// only noted here, and OnOK closes with Rejected once the merge has returned.
void CKeywordListDlg::reject()
{
    if (m_busy) {
        m_abort = true;
        return;
    }
    QDialog::reject();
}

void CKeywordListDlg::OnAuto(int list)
{
    QString text;
    // The box keeps its words unless the resource gave some text.
    if (LoadTextResource(QString::number(kAutoResources[list]), text) > 0)
        m_lists[size_t(list)]->setPlainText(text);
}

void CKeywordListDlg::OnClearList(int list)
{
    m_lists[size_t(list)]->clear();
}

// Replaces the words in the box with the file's text, without white space at either end. A result
// of zero or less leaves the box alone.
void CKeywordListDlg::OnLoadFile(int list)
{
    QString text;
    if (OpenTextFile(QString(), text) > 0)
        m_lists[size_t(list)]->setPlainText(text.trimmed());
}

// Disabling the box keeps its text, so the words are still saved and come back when the list is
// used again.
void CKeywordListDlg::OnDontUse(int list)
{
    m_lists[size_t(list)]->setEnabled(!m_dontUse[size_t(list)]->isChecked());
}

void CKeywordListDlg::OnSelectAll()
{
    m_checkList->CheckAll(m_selectAll->isChecked());
}
