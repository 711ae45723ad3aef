/*
 * Lets the user pick a project by row, or leave the list for a file dialog. OK and a double click
 * end in accept(), which copies the current row into m_selected for the caller to read. Browsing
 * closes the dialog as cancelled and hands the chosen path to the callback. Either way runs
 * through done(), where the window placement is stored.
 */
#include "shell/CProjectOpenDlg.h"

#include "platform/FileDialogs.h"
#include "platform/UiServices.h"
#include "shell/DialogPlacement.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kProjectOpenDlgPlacementKey = QStringLiteral("Project Open Dialog");

} // namespace

CProjectOpenDlg::CProjectOpenDlg(const QStringList& projects,
                                 std::function<void(const QString&)> openFile,
                                 const QString& fileFilter, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this)), m_openFile(std::move(openFile)),
      m_fileFilter(fileFilter)
{
    setWindowTitle(tr("Open Project"));
    auto* group = new QGroupBox(this);
    auto* text = new QLabel(tr("Please select a project from the list below or use the browse "
                               "button to look for more projects."),
                            group);
    text->setWordWrap(true);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(text);
    groupLayout->addWidget(m_list, 1);
    // Project names are folder names: outside text, shown as plain items.
    m_list->addItems(projects);

    auto* browse = new QPushButton(tr("&Browse..."), this);
    // Push buttons in a dialog are auto-default: with the focus here, Enter would browse instead
    // of pressing OK.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &CProjectOpenDlg::OnBrowse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CProjectOpenDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CProjectOpenDlg::reject);
    // Queued, so the dialog closes only after the list has finished handling the double click.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_list->currentRow() >= 0)
            QMetaObject::invokeMethod(this, &CProjectOpenDlg::accept, Qt::QueuedConnection);
    });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(browse);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(bottom);
    resize(420, 360);
    RestoreDialogPlacement(*this, kProjectOpenDlgPlacementKey);
}

CProjectOpenDlg::~CProjectOpenDlg() = default;

void CProjectOpenDlg::setSelectedIndex(int index)
{
    m_selected = index;
    m_list->setCurrentRow(index);
}

void CProjectOpenDlg::OnBrowse()
{
    const QString path =
        UiServices::fileDialogs().openFileName(tr("Open"), QString(), m_fileFilter);
    if (path.isEmpty())
        return;
    // Closing first means the caller sees Cancel and the callback runs with this dialog already
    // gone from the screen.
    reject();
    if (m_openFile)
        m_openFile(path);
}

void CProjectOpenDlg::accept()
{
    // Without a current row this stores -1 and still closes as accepted, so callers check the
    // index even after OK.
    m_selected = m_list->currentRow();
    QDialog::accept();
}

void CProjectOpenDlg::done(int result)
{
    SaveDialogPlacement(*this, kProjectOpenDlgPlacementKey);
    QDialog::done(result);
}
