/*
 * Shows the stored whois history of one domain: a list of dated stamps, a box that picks registry
 * or registrar text, and a pane with the selected file. A change of kind runs RefreshStampList,
 * which refills the list and then calls ShowSelectedStamp; a change of row calls ShowSelectedStamp
 * directly. The file text is kept in the pane alone, so a new selection reads its file from the
 * history folder again.
 */
#include "views/lookups/CWhoisHistoryDlg.h"

#include "domaindata/WhoisHistoryFiles.h"
#include "shell/DialogPlacement.h"
#include "uikit/CTextDataWnd.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>

namespace {

const QString kPlacement = QStringLiteral("Whois History Dialog");

} // namespace

CWhoisHistoryDlg::CWhoisHistoryDlg(const QString& domain, const QString& hint, QWidget* parent)
    : QDialog(parent), m_domain(domain), m_folder(WhoisHistoryFiles::HistoryFolder()),
      m_text(new CTextDataWnd(this)), m_stamps(new QListWidget(this)), m_kind(new QComboBox(this)),
      m_hint(new QLabel(hint, this))
{
    setObjectName(QStringLiteral("WhoisHistory"));
    setSizeGripEnabled(true);
    // The hint comes from the caller; plain text format keeps Qt from rendering markup it may
    // contain.
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    // The order matters: the index, 0 for registry and 1 for registrar, is passed as the kind to
    // WhoisHistoryFiles.
    m_kind->addItems({tr("Registry Whois"), tr("Registrar Whois")});
    m_stamps->setMaximumWidth(140);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &CWhoisHistoryDlg::reject);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_stamps, 0, 0);
    layout->addWidget(m_text, 0, 1);
    layout->addWidget(m_kind, 1, 0);
    layout->addWidget(m_hint, 1, 1);
    layout->addWidget(buttons, 2, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(0, 1);
    resize(640, 460);

    RefreshStampList();
    connect(m_kind, &QComboBox::currentIndexChanged, this, &CWhoisHistoryDlg::RefreshStampList);
    connect(m_stamps, &QListWidget::currentRowChanged, this, &CWhoisHistoryDlg::ShowSelectedStamp);
    setWindowTitle(tr("Whois History [%1]").arg(m_domain));
    RestoreDialogPlacement(*this, kPlacement);
}

CWhoisHistoryDlg::~CWhoisHistoryDlg() = default;

void CWhoisHistoryDlg::RefreshStampList()
{
    const int selected = m_stamps->currentRow();
    // Without the blocker, clear and setCurrentRow would run ShowSelectedStamp in mid-refill. The
    // one call at the end replaces them, and also empties the pane when there are no stamps.
    const QSignalBlocker block(m_stamps);
    m_stamps->clear();
    const QStringList dates = WhoisHistoryFiles::DatedStamps(
        WhoisHistoryFiles::ListHistoryStamps(m_folder, m_domain, m_kind->currentIndex()));
    m_stamps->addItems(dates);
    // With row 4 selected, a new list of 6 keeps row 4, while one of 3 falls back to row 0.
    if (!dates.isEmpty())
        m_stamps->setCurrentRow(selected >= 0 && selected < dates.size() ? selected : 0);
    ShowSelectedStamp();
}

void CWhoisHistoryDlg::ShowSelectedStamp()
{
    // The file's text is kept by the text pane alone: it is trimmed and
    // framed in place, with the "\n" line ends the pane takes.
    QString text;
    if (const QListWidgetItem* item = m_stamps->currentItem()) {
        QString error;
        text = WhoisHistoryFiles::ReadHistoryFile(m_folder, m_domain, m_kind->currentIndex(),
                                                  item->text(), &error);
        if (!error.isEmpty())
            text = tr("The history file of %1 is not shown. %2").arg(item->text(), error);
    }
    text = std::move(text).trimmed();
    if (!text.isEmpty()) {
        text.prepend(u'\n');
        text.append(u'\n');
    }
    m_text->setPlainText(text);
}

QString CWhoisHistoryDlg::shownText() const
{
    return m_text->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

void CWhoisHistoryDlg::done(int result)
{
    // Accept, reject and closing the window all end in done, so the placement is saved for each of
    // them.
    SaveDialogPlacement(*this, kPlacement);
    QDialog::done(result);
}
