/*
 * Lets the user tick, order and size columns by editing a comma-separated spec held as text. On
 * first show the check list is filled with the spec's columns and then the catalogue's remaining
 * ones. From then on OnSelChangeColumns does the work in two halves: it writes the entry named by
 * m_currentTitle back into m_spec, then loads the newly selected entry into the controls. Moves
 * and OK run the same method, so an edit reaches the spec by one path. While code changes the list
 * itself, m_programmaticChange keeps the list's signals from starting that path.
 */
#include "uikit/list/CListColSetupDlg.h"

#include "uikit/WindowPlacement.h"
#include "uikit/list/ColumnSpec.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

#include <algorithm>

namespace {

const QString kPlacementSection = QStringLiteral("ListColumnSetupDlg");
// The dialog keeps a flag on entries that cannot be unticked.
constexpr int kLockedRole = Qt::UserRole + 1;

QStringList specItems(const QString& spec)
{
    // Skipping empty parts makes an empty spec give no items rather than one blank item, and
    // "A,,B" give two.
    return spec.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QString itemTitle(const QString& item)
{
    QString title = item;
    StripColumnWidths(title);
    return title;
}

QStringList titlesOf(const QStringList& items)
{
    QStringList titles;
    titles.reserve(items.size());
    for (const QString& item : items)
        titles << itemTitle(item);
    return titles;
}

// Returns the first match in any letter case, or -1; callers use the index for the item list the
// titles were made from, so both lists must keep the same order.
qsizetype indexOfTitle(const QStringList& titles, const QString& title)
{
    for (qsizetype i = 0; i < titles.size(); ++i) {
        if (titles[i].compare(title, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool isTicked(const QListWidgetItem& entry)
{
    return entry.checkState() == Qt::Checked;
}

} // namespace

CListColSetupDlg::CListColSetupDlg(QWidget* parent)
    : QDialog(parent),
      m_promptLabel(new QLabel(QStringLiteral("Please select the columns you want to display."))),
      m_list(new QListWidget), m_up(new QPushButton(QStringLiteral("Move &Up"))),
      m_down(new QPushButton(QStringLiteral("Move &Dn"))),
      m_widthLabel(new QLabel(QStringLiteral("Width in Pixels"))), m_width(new QLineEdit),
      m_freeze(new QCheckBox(QStringLiteral("Freeze Width")))
{
    setWindowTitle(QStringLiteral("Setup Columns"));
    m_promptLabel->setTextFormat(Qt::PlainText);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The current row has already changed when this signal arrives, which is why the entry being
    // left is remembered by title and not by row.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        if (!m_programmaticChange)
            OnSelChangeColumns();
    });
    // A click on an entry's box also selects the entry, as it does in the
    // check lists of other desktops; otherwise a tick would only count once
    // the user happened to select the entry.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* entry) {
        if (!m_programmaticChange && entry != m_list->currentItem())
            m_list->setCurrentItem(entry);
    });
    // Push buttons in a dialog are auto-default, so Enter would press a focused move button
    // instead of the default button.
    m_up->setAutoDefault(false);
    m_down->setAutoDefault(false);
    connect(m_up, &QPushButton::clicked, this, &CListColSetupDlg::OnMoveUp);
    connect(m_down, &QPushButton::clicked, this, &CListColSetupDlg::OnMoveDown);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CListColSetupDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The list grows with the dialog; the controls on the right keep to the
    // right edge and OK and Cancel to the bottom-right corner.
    auto* grid = new QGridLayout(this);
    // The widgets were created without a parent; adding them to the dialog's grid makes the dialog
    // their owner.
    grid->addWidget(m_promptLabel, 0, 0, 1, 2);
    grid->addWidget(m_list, 1, 0, 6, 1);
    grid->addWidget(m_up, 1, 1);
    grid->addWidget(m_down, 2, 1);
    grid->addWidget(m_widthLabel, 3, 1);
    grid->addWidget(m_width, 4, 1);
    grid->addWidget(m_freeze, 5, 1);
    // Row 6 holds no control on the right, so it takes the spare height and the controls above it
    // stay together at the top.
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(0, 1);
    grid->addWidget(buttons, 7, 0, 1, 2);
    resize(400, 340);
}

CListColSetupDlg::~CListColSetupDlg() = default;

// Only stores the settings; OnInitDialog applies them, so this must be called before the dialog is
// first shown.
void CListColSetupDlg::setUpForCopy()
{
    m_caption = QStringLiteral("Select Columns To Copy");
    m_prompt = QStringLiteral("Please select the columns you want to copy.");
    m_copyMode = true;
}

void CListColSetupDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CListColSetupDlg::addEntry(const QString& title, bool ticked, bool canUntick)
{
    auto* entry = new QListWidgetItem(title, m_list);
    entry->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    if (!canUntick) {
        entry->setFlags(entry->flags() & ~Qt::ItemIsUserCheckable);
        entry->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
        // Clearing the checkable flag stops the user's clicks but not setCheckState, so
        // setEntryTicked tests this role as well.
        entry->setData(kLockedRole, true);
    }
}

void CListColSetupDlg::OnInitDialog()
{
    m_initialised = true;
    const QStringList catalogueTitles = titlesOf(specItems(m_catalogue));
    QStringList listed;
    // Clearing and filling the list emits selection and item signals, which must not commit
    // anything while the list is half built.
    m_programmaticChange = true;
    m_list->clear();
    for (const QString& title : titlesOf(specItems(m_spec))) {
        addEntry(title, true, indexOfTitle(catalogueTitles, title) >= 0);
        listed << title;
    }
    for (const QString& title : catalogueTitles) {
        if (indexOfTitle(listed, title) >= 0)
            continue;
        addEntry(title, false, true);
        listed << title;
    }
    m_programmaticChange = false;

    RestoreWindowPlacement(*this, kPlacementSection);
    // Without a caption the constructor's title is used; with a section named Main it becomes
    // "Setup Columns [Main]".
    QString caption = m_caption.isEmpty() ? windowTitle() : m_caption;
    if (!m_prompt.isEmpty())
        m_promptLabel->setText(m_prompt);
    if (!m_section.isEmpty())
        caption += QStringLiteral(" [") + m_section + QLatin1Char(']');
    setWindowTitle(caption);
    m_widthLabel->setVisible(!m_copyMode);
    m_width->setVisible(!m_copyMode);
    m_freeze->setVisible(!m_copyMode);

    // The row is selected silently and the handler then called directly, so it runs once here even
    // if the list is empty. On the first run m_currentTitle is still empty, so nothing is
    // committed and the controls are just loaded.
    m_programmaticChange = true;
    m_list->setCurrentRow(0);
    m_programmaticChange = false;
    OnSelChangeColumns();
}

void CListColSetupDlg::OnSelChangeColumns()
{
    const QString widthText = m_width->text();
    bool freeze = m_freeze->isChecked();
    QStringList items = specItems(m_spec);
    QStringList titles = titlesOf(items);
    const QStringList catalogueItems = specItems(m_catalogue);
    const QStringList catalogueTitles = titlesOf(catalogueItems);

    if (!m_currentTitle.isEmpty()) {
        int width = 0;
        // An empty width field falls back to the catalogue's width, or to 0 if the catalogue lacks
        // the title. This serves an entry that was selected while unticked, with a blank field,
        // and ticked afterwards.
        if (!widthText.isEmpty()) {
            width = ReadLeadingInt(widthText);
        } else if (const qsizetype c = indexOfTitle(catalogueTitles, m_currentTitle); c >= 0) {
            width = ParseColumnItem(catalogueItems[c]).width;
        }
        // The title Size with width 80 and the freeze box ticked becomes "Size:w80f".
        QString item = QStringLiteral("%1:w%2").arg(m_currentTitle).arg(width);
        if (freeze)
            item += QLatin1Char('f');
        item = item.trimmed();

        int entry = -1;
        for (int i = 0; i < m_list->count(); ++i) {
            if (m_list->item(i)->text().compare(m_currentTitle, Qt::CaseInsensitive) == 0) {
                entry = i;
                break;
            }
        }
        const bool ticked = entry >= 0 && isTicked(*m_list->item(entry));
        // The spec holds ticked columns only, so an entry's place in it is the number of ticked
        // entries above it, not its row.
        int tickedAbove = 0;
        for (int i = 0; i < entry; ++i)
            tickedAbove += isTicked(*m_list->item(i)) ? 1 : 0;
        const qsizetype d = indexOfTitle(titles, m_currentTitle);
        if (d >= 0) {
            if (!ticked) {
                items.removeAt(d);
                titles.removeAt(d);
            } else if (tickedAbove == d) {
                items[d] = item;
            } else if (tickedAbove < items.size()) {
                // The column has moved by one place, so it changes places with the item at its new
                // position. With the spec A,B,C and B moved up, d is 1 and tickedAbove is 0: A
                // goes to index 1 and B to index 0, giving B,A,C.
                items[d] = items[tickedAbove];
                items[tickedAbove] = item;
            }
        } else if (ticked) {
            // The insert position may not lie beyond the end of the list, so it is capped at the
            // item count.
            const qsizetype at = std::min<qsizetype>(tickedAbove, items.size());
            items.insert(at, item);
            titles.insert(at, m_currentTitle);
        }
        m_spec = items.join(QLatin1Char(','));
        // The exchange above leaves titles in the old order, so both lists are rebuilt from the
        // new spec before the lookup below.
        items = specItems(m_spec);
        titles = titlesOf(items);
    }

    // With nothing selected, as in the middle of a move, the controls and m_currentTitle keep
    // their values.
    QString shownWidth = widthText;
    const QListWidgetItem* selected = m_list->currentItem();
    if (selected) {
        m_currentTitle = selected->text();
        shownWidth.clear();
        freeze = false;
        if (const qsizetype d = indexOfTitle(titles, m_currentTitle); d >= 0) {
            const ColumnItem column = ParseColumnItem(items[d]);
            shownWidth = QString::number(column.width);
            freeze = column.frozen;
        } else if (const qsizetype c = indexOfTitle(catalogueTitles, m_currentTitle);
                   isTicked(*selected) && c >= 0) {
            // A column that has just been ticked is not in the spec yet and starts with the
            // catalogue's settings; an unticked one shows a blank width.
            const ColumnItem column = ParseColumnItem(catalogueItems[c]);
            shownWidth = QString::number(column.width);
            freeze = column.frozen;
        }
    }
    m_width->setText(shownWidth);
    m_freeze->setChecked(freeze);
}

void CListColSetupDlg::moveSelected(int step)
{
    const int row = m_list->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= m_list->count())
        return;
    m_programmaticChange = true;
    QListWidgetItem* entry = m_list->takeItem(row);
    m_list->insertItem(target, entry);
    // Clearing the selection makes the call below commit the entry at its new row without loading
    // another one. m_currentTitle still names the moved entry, so reselecting it afterwards needs
    // no reload.
    m_list->setCurrentRow(-1);
    m_programmaticChange = false;
    OnSelChangeColumns();
    m_programmaticChange = true;
    m_list->setCurrentRow(target);
    m_programmaticChange = false;
}

void CListColSetupDlg::OnMoveUp()
{
    moveSelected(-1);
}

void CListColSetupDlg::OnMoveDown()
{
    moveSelected(1);
}

void CListColSetupDlg::OnOK()
{
    // OK can arrive without the dialog having been shown; the list must be filled first, because
    // the commit reads the ticks from it.
    if (!m_initialised)
        OnInitDialog();
    OnSelChangeColumns();
    // The base version is named explicitly because this class's accept() calls OnOK and would
    // recurse.
    QDialog::accept();
}

// Both OK and Cancel end here, so the window placement is saved either way. Cancel does not
// restore m_spec, which earlier selection changes may have altered.
void CListColSetupDlg::done(int result)
{
    SaveWindowPlacement(*this, kPlacementSection);
    QDialog::done(result);
}

void CListColSetupDlg::selectEntry(int row)
{
    m_list->setCurrentRow(row);
}

void CListColSetupDlg::setEntryTicked(int row, bool ticked)
{
    QListWidgetItem* entry = m_list->item(row);
    if (entry && !entry->data(kLockedRole).toBool())
        entry->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}
