/*
 * Asks for a project name and hands it out only once it has passed the checks. Choosing a row
 * merely copies its text into the combo box, so accept() has a single source to read, whether the
 * name was typed or picked. A refused name or an overwrite that is not confirmed returns early and
 * leaves the dialog open for another try. Both OK and Cancel pass through done(), which stores the
 * placement.
 */
#include "shell/CProjectSaveAsDlg.h"

#include "foundation/HiddenText.h"
#include "foundation/TextHelpers.h"
#include "platform/MessagePrompter.h"
#include "platform/UiServices.h"
#include "shell/DialogPlacement.h"
#include "uikit/CPersistentComboBox.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

const QString kPlacementKey = QStringLiteral("Project Save As Dialog");

} // namespace

CProjectSaveAsDlg::CProjectSaveAsDlg(const QStringList& projects, QWidget* parent)
    : QDialog(parent), m_projects(projects), m_combo(new CPersistentComboBox(this)),
      m_caption(new QLabel(tr("Existing projects (in data store directory)..."), this)),
      m_list(new QListWidget(this))
{
    setWindowTitle(tr("Save Project As"));
    auto* group = new QGroupBox(tr("Type in the new project name"), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_combo);
    m_combo->setParent(group);
    m_combo->Init(QStringLiteral("Project Names"), 20, true);
    // The remembered name is only a proposal: typing replaces it.
    m_combo->setFocus();
    m_list->addItems(projects);
    if (projects.isEmpty()) {
        m_caption->setEnabled(false);
        m_list->setEnabled(false);
    }
    // The row is -1 when the list loses its current item; the typed text then stays as it is.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_combo->setEditText(m_list->item(row)->text());
    });
    // Queued so that the list finishes its own mouse handling before the dialog closes.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_list->currentRow() >= 0)
            QMetaObject::invokeMethod(this, &CProjectSaveAsDlg::accept, Qt::QueuedConnection);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CProjectSaveAsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CProjectSaveAsDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_caption);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(420, 360);
    RestoreDialogPlacement(*this, kPlacementKey);
}

CProjectSaveAsDlg::~CProjectSaveAsDlg() = default;

// Selecting here rather than in the constructor covers the text the combo box holds at the moment
// of showing.
void CProjectSaveAsDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_combo->lineEdit()->selectAll();
}

void CProjectSaveAsDlg::accept()
{
    QString typed = m_combo->currentText();
    // The combo box receives the text before cleaning and checks, so a name that is refused below
    // has been handed to it too.
    m_combo->AddEntry(typed);
    QString name = typed;
    PunctuationToSpaces(name);
    MessagePrompter& prompter = UiServices::prompter();
    if (name.isEmpty()) {
        prompter.showMessage(QStringLiteral("Invalid or empty project name"), GetProductTitle(),
                             MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // The cleaned name is compared, as that is the one projectName() returns. Index 0 is a match
    // as well, hence >= 0.
    if (FindStringNoCase(name, m_projects) >= 0) {
        const MessageAnswer answer =
            prompter.askDestructive(QStringLiteral("Overwrite \"") + name + QStringLiteral("\"?"),
                                    GetProductTitle(), MessageButtons::YesNoCancel);
        // No and Cancel act alike: the dialog stays open and m_name is untouched.
        if (answer != MessageAnswer::Yes)
            return;
    }
    // Set only after every check, so the name stays empty if the dialog is cancelled without an
    // accepted name.
    m_name = name;
    QDialog::accept();
}

void CProjectSaveAsDlg::done(int result)
{
    SaveDialogPlacement(*this, kPlacementKey);
    QDialog::done(result);
}
