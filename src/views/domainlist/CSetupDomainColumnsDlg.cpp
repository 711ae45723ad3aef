/*
 * Lets the user choose, size, lock and order the columns of a domain table, held in columnText as
 * comma-separated items such as "Domain:w120f". OnInitDialog builds the grid from the field table
 * and both column specs, then the order list from columnText. While the dialog is open, ticking a
 * grid row adds or removes its entry in the order list. OnOK joins the two again: the list gives
 * the order, the grid the width and lock. columnText stays untouched until then, so it also serves
 * as the opening state for comparison.
 */
#include "views/domainlist/CSetupDomainColumnsDlg.h"

#include "lookup/TrimCharacters.h"
#include "platform/RegistryProfile.h"
#include "shell/DialogPlacement.h"
#include "views/DomainFieldTable.h"
#include "views/domainlist/CDragAndDropListBox.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {

const QString kAutoFitKey = QStringLiteral("Auto Fit Columns");
const QString kSetupDomainColumnsDlgPlacementKey = QStringLiteral("DomainColumnSetupDlg");
const QString kRowNumber = QStringLiteral("#");
const QString kSetupDomainColumnsDlgCaption = QStringLiteral("Setup Columns");
constexpr int kDefaultWidth = 120;
constexpr int kOutOfRangeWidth = 50;
constexpr int kMaxWidth = 16000;
constexpr QSize kBaseSize(790, 570);

bool isDomain(const QString& name)
{
    return name.compare(QStringLiteral("domain"), Qt::CaseInsensitive) == 0;
}

// These two columns cannot be unticked: onItemChanged puts the tick back, and IsColumnSelected
// reports them as selected even when columnText lacks them.
bool isAlwaysShown(const QString& name)
{
    return isDomain(name) || name == kRowNumber;
}

/// The items of a column spec, each cut at its first ":".
QString itemTitle(const QString& item)
{
    return item.section(u':', 0, 0);
}

/// The first item of `spec` whose title is `name` (ignoring case).
bool findItem(const QString& spec, const QString& name, QString& found)
{
    // Items are not trimmed, so a space after a comma counts as part of the title and prevents a
    // match. When nothing matches, `found` keeps its value.
    for (const QString& item : spec.split(u',')) {
        if (itemTitle(item).compare(name, Qt::CaseInsensitive) == 0) {
            found = item;
            return true;
        }
    }
    return false;
}

bool isChecked(const QTreeWidgetItem* item, int column)
{
    return item->checkState(column) == Qt::Checked;
}

/// The width cell is edited only while its row is shown; no other cell is.
class WidthCellDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // Tree item flags apply to a whole row, so making the width editable makes the other cells
        // editable too. Returning no editor here is what holds them back.
        if (index.column() != CSetupDomainColumnsDlg::WidthColumn ||
            index.siblingAtColumn(CSetupDomainColumnsDlg::ShowColumn).data(Qt::CheckStateRole) !=
                Qt::Checked)
            return nullptr;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
};

QIcon tickImage()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 150, 0), 2.5));
    p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    return QIcon(pixmap);
}

QIcon padlockImage()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1.5));
    // Arc angles count in sixteenths of a degree, so 180 * 16 is the upper half of the shackle. It
    // ends at y 5.5, where the two lines carry it down to the body at 7.5.
    p.drawArc(QRectF(4.5, 1.5, 7, 8), 0, 180 * 16);
    p.drawLine(QPointF(4.5, 5.5), QPointF(4.5, 7.5));
    p.drawLine(QPointF(11.5, 5.5), QPointF(11.5, 7.5));
    p.fillRect(QRectF(3, 7.5, 10, 7), QColor(200, 160, 40));
    p.fillRect(QRectF(1, 15, 14, 1), QColor(90, 90, 90));
    return QIcon(pixmap);
}

} // namespace

// Reads the part after the first ":". "Expiry:w95f" gives 95 and locked, while "Expiry" alone
// gives 120 and unlocked. An "f" counts only after a "w", and text behind it is ignored. A number
// outside 1 to 16000 gives 50, and so does text that is no number, since toInt then returns 0.
void ParseColumnSizing(const QString& item, int& width, bool& locked)
{
    width = kDefaultWidth;
    locked = false;
    const qsizetype colon = item.indexOf(u':');
    if (colon >= 0) {
        QString rest = item.mid(colon + 1).trimmed();
        const qsizetype w = rest.indexOf(u'w');
        if (w >= 0) {
            rest = rest.mid(w + 1);
            const qsizetype f = rest.indexOf(u'f');
            if (f >= 0) {
                rest = rest.left(f);
                locked = true;
            }
            width = rest.toInt();
        }
    }
    if (width < 1 || width > kMaxWidth)
        width = kOutOfRangeWidth;
}

CSetupDomainColumnsDlg::CSetupDomainColumnsDlg(QWidget* parent)
    : QDialog(parent), autoFit(GetProfileInt(kSettingsSection, kAutoFitKey, 0) != 0),
      m_titleFont(QStringLiteral("Arial")), m_groupLabel(new QLabel(this)),
      m_gridHint(new QLabel(this)), m_orderHint(new QLabel(this)), m_grid(new QTreeWidget(this)),
      m_order(new CDragAndDropListBox(this)), m_autoFit(new QCheckBox(this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_reset(new QPushButton(QStringLiteral("Reset to Defaults"), this)), m_resize(kBaseSize)
{
    m_titleFont.setPixelSize(24);
    m_titleFont.setBold(true);
    setWindowTitle(kSetupDomainColumnsDlgCaption);
    setSizeGripEnabled(true);
    m_groupLabel->setText(QStringLiteral("Display group"));
    m_groupLabel->setTextFormat(Qt::PlainText);
    m_groupLabel->setFont(m_titleFont);
    m_gridHint->setText(QStringLiteral(
        "Select the columns you want to see in the domain table. You can edit the width by "
        "clicking on it. If the lock column is checked, the column's width will be locked / "
        "fixed and it cannot be resized with the mouse."));
    m_orderHint->setText(
        QStringLiteral("These columns will be displayed in the current domain table. You can "
                       "reorder the columns by dragging each one up or down."));
    for (QLabel* hint : {m_gridHint, m_orderHint}) {
        hint->setWordWrap(true);
        hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_autoFit->setText(
        QStringLiteral("Auto Fit Columns (this will ignore the width settings above)"));
    m_ok->setDefault(true);
    m_order->setFont(m_order->listFont());

    m_grid->setColumnCount(4);
    m_grid->setHeaderLabels(
        {QStringLiteral("Column Name"), QString(), QStringLiteral("Width"), QString()});
    m_grid->headerItem()->setIcon(ShowColumn, tickImage());
    m_grid->headerItem()->setIcon(LockColumn, padlockImage());
    m_grid->setColumnWidth(NameColumn, 280);
    m_grid->setColumnWidth(ShowColumn, 26);
    m_grid->setColumnWidth(WidthColumn, 100);
    m_grid->setColumnWidth(LockColumn, 26);
    // Otherwise the last column, the narrow lock column, would take up all the spare width.
    m_grid->header()->setStretchLastSection(false);
    // The view does not take ownership of a delegate, so the grid is made its parent to have it
    // deleted with the grid.
    m_grid->setItemDelegate(new WidthCellDelegate(m_grid));
    m_grid->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::EditKeyPressed);
    // itemChanged also fires for changes made by code, including colours and fonts. m_filling
    // tells those apart from the user's edits.
    connect(m_grid, &QTreeWidget::itemChanged, this, &CSetupDomainColumnsDlg::onItemChanged);
    connect(m_ok, &QPushButton::clicked, this, &CSetupDomainColumnsDlg::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_reset, &QPushButton::clicked, this, &CSetupDomainColumnsDlg::OnResetToDefaults);
    placeControls();
}

CSetupDomainColumnsDlg::~CSetupDomainColumnsDlg() = default;

void CSetupDomainColumnsDlg::placeControls()
{
    // The coordinates below are meant for this size, which is also the one m_resize was
    // constructed with.
    resize(kBaseSize);
    m_groupLabel->setGeometry(10, 8, 770, 32);
    m_gridHint->setGeometry(10, 46, 520, 64);
    m_orderHint->setGeometry(540, 46, 240, 64);
    m_grid->setGeometry(10, 114, 520, 380);
    m_order->setGeometry(540, 114, 240, 380);
    m_autoFit->setGeometry(10, 502, 770, 24);
    m_reset->setGeometry(480, 534, 120, 28);
    m_ok->setGeometry(606, 534, 84, 28);
    m_cancel->setGeometry(696, 534, 84, 28);
    // How far each edge follows the dialog's growth.
    for (QPushButton* button : {m_ok, m_cancel, m_reset})
        m_resize.add(button, {1, 1, 1, 1});
    // The grid's right edge and the list's left edge share the factor 0.9, so the gap between them
    // stays the same. With the dialog 100 pixels wider, the grid grows by 90 and the list by 10.
    m_resize.add(m_grid, {0, 0, 0.9, 1});
    m_resize.add(m_order, {0.9, 0, 1, 1});
    m_resize.add(m_gridHint, {0, 0, 0.9, 0});
    m_resize.add(m_orderHint, {0.9, 0, 1, 0});
    m_resize.add(m_autoFit, {0, 1, 1, 1});
    m_resize.add(m_groupLabel, {0, 0, 1, 0});
}

void CSetupDomainColumnsDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_resize.apply(event->size());
}

int CSetupDomainColumnsDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CSetupDomainColumnsDlg::OnInitDialog()
{
    if (!displayGroupName.isEmpty())
        setWindowTitle(kSetupDomainColumnsDlgCaption + QStringLiteral(" [") + displayGroupName +
                       QLatin1Char(']'));
    // Plain text without a buddy: an "&" in the name shows as it is.
    m_groupLabel->setText(QStringLiteral("Display Group: ") + displayGroupName);
    m_autoFit->setChecked(autoFit);

    // Filling the rows emits itemChanged, which would otherwise be handled as if the user had
    // ticked them.
    m_filling = true;
    m_grid->clear();
    QTreeWidgetItem* group = nullptr;
    bool rowNumberAdded = false;
    // The field table is flat: a CATEGORY entry opens a group and the fields after it belong to
    // that group until the next one. Fields before the first category are skipped.
    for (const DomainField& field : DomainFieldTable()) {
        if (field.type == QLatin1String("CATEGORY")) {
            group = new QTreeWidgetItem(m_grid, {field.name});
            QFont bold = group->font(NameColumn);
            bold.setBold(true);
            group->setFont(NameColumn, bold);
            // Enabled alone, without selectable, editable or checkable, makes the row a plain
            // heading.
            group->setFlags(Qt::ItemIsEnabled);
            for (int column = NameColumn; column <= LockColumn; ++column) {
                group->setBackground(column, palette().window());
                group->setForeground(column, palette().windowText());
            }
            // The row number column is not taken from the field table; it is offered once, at the
            // top of the first group.
            if (!rowNumberAdded) {
                addColumnRow(group, kRowNumber);
                rowNumberAdded = true;
            }
            continue;
        }
        if (group)
            addColumnRow(group, field.name);
    }
    // Expansion is decided once all rows exist. A group without a ticked column stays closed, as
    // does one that received no rows at all.
    for (int i = 0; i < m_grid->topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = m_grid->topLevelItem(i);
        bool anyShown = false;
        for (int c = 0; c < g->childCount(); ++c)
            anyShown = anyShown || isChecked(g->child(c), ShowColumn);
        g->setExpanded(anyShown);
    }
    m_filling = false;
    RestoreDialogPlacement(*this, kSetupDomainColumnsDlgPlacementKey);
    fillOrderList();
}

void CSetupDomainColumnsDlg::addColumnRow(QTreeWidgetItem* group, const QString& name)
{
    int width = 0;
    bool locked = false;
    // A field that neither spec mentions gets no row. OnOK relies on rows for its output, so such
    // a field cannot end up in columnText.
    if (!FindColumnSizing(name, width, locked))
        return;
    const bool selected = IsColumnSelected(name);
    auto* row = new QTreeWidgetItem(group, {name, QString(), QString::number(width), QString()});
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                  Qt::ItemIsEditable);
    row->setCheckState(ShowColumn, selected ? Qt::Checked : Qt::Unchecked);
    row->setCheckState(LockColumn, locked ? Qt::Checked : Qt::Unchecked);
    row->setTextAlignment(WidthColumn, Qt::AlignRight | Qt::AlignVCenter);
    paintRow(row, selected, true);
}

void CSetupDomainColumnsDlg::paintRow(QTreeWidgetItem* item, bool selected, bool atOpening)
{
    const QPalette& p = palette();
    // Compares with columnText, that is, with the state at opening, so bold marks a row whose tick
    // the user has changed. Ticking it back removes the bold.
    const bool changed = selected != IsColumnSelected(item->text(NameColumn));
    for (int column = NameColumn; column <= LockColumn; ++column) {
        QBrush back = p.base();
        QBrush text = p.text();
        if (selected) {
            back = p.highlight();
            text = p.highlightedText();
        } else if (!atOpening && (column == NameColumn || column == WidthColumn)) {
            back = p.window();
            text = p.windowText();
        }
        item->setBackground(column, back);
        item->setForeground(column, text);
        QFont font = item->font(column);
        font.setBold(changed);
        item->setFont(column, font);
    }
}

void CSetupDomainColumnsDlg::fillOrderList()
{
    m_order->clear();
    bool hasRowNumber = false;
    bool hasDomain = false;
    // Splitting an empty string still yields one empty item, which would add a blank entry.
    if (!columnText.isEmpty()) {
        for (const QString& item : columnText.split(u',')) {
            QString title = itemTitle(item);
            if (isDomain(title)) {
                title = QStringLiteral("Domain");
                hasDomain = true;
            }
            hasRowNumber = hasRowNumber || title == kRowNumber;
            m_order->addItem(title);
        }
    }
    // "Domain" is inserted after "#" and also at the top, so it ends up first: "Expiry:w90" alone
    // is listed as Domain, #, Expiry. OnOK still writes "#" in front.
    if (!hasRowNumber)
        m_order->insertItem(0, kRowNumber);
    if (!hasDomain)
        m_order->insertItem(0, QStringLiteral("Domain"));
}

void CSetupDomainColumnsDlg::onItemChanged(QTreeWidgetItem* item, int column)
{
    // Group headings have no parent and carry no column settings.
    if (m_filling || item->parent() == nullptr)
        return;
    const QString name = item->text(NameColumn);
    const bool shown = isChecked(item, ShowColumn);
    // The check states, colours and fonts set below emit itemChanged again. Without the guard,
    // putting a lock back would re-enter this method and flip it without end.
    m_filling = true;
    // Width edits arrive here too but need no action, because OnOK reads the cell's text.
    if (column == ShowColumn) {
        if (isAlwaysShown(name) && !shown)
            item->setCheckState(ShowColumn, Qt::Checked);
        else
            onShowToggled(item, shown);
    } else if (column == LockColumn && !shown) {
        // The lock of a hidden column stays as it was.
        item->setCheckState(LockColumn, isChecked(item, LockColumn) ? Qt::Unchecked : Qt::Checked);
    }
    m_filling = false;
}

void CSetupDomainColumnsDlg::onShowToggled(QTreeWidgetItem* item, bool checked)
{
    paintRow(item, checked, false);
    const QString name = item->text(NameColumn);
    // MatchFixedString compares the whole text and ignores case, so one title inside another does
    // not match.
    const QList<QListWidgetItem*> listed = m_order->findItems(name, Qt::MatchFixedString);
    // A newly ticked column goes to the end of the order, so unticking and ticking one again loses
    // its place. Deleting a list item also takes it out of the list.
    if (checked && listed.isEmpty())
        m_order->addItem(name);
    else if (!checked && !listed.isEmpty())
        delete listed.first();
}

// Answers from columnText and not from the ticks in the grid, which is what lets paintRow detect a
// change.
bool CSetupDomainColumnsDlg::IsColumnSelected(const QString& name) const
{
    QString item;
    return findItem(columnText, name, item) || isAlwaysShown(name);
}

bool CSetupDomainColumnsDlg::FindColumnSizing(const QString& name, int& width, bool& locked) const
{
    QString item;
    // The sizing in use wins over the offered one, which serves only columns missing from
    // columnText. When both lack the name, width and locked are left as they were.
    if (!findItem(columnText, name, item) && !findItem(offeredColumnsText, name, item))
        return false;
    ParseColumnSizing(item, width, locked);
    return true;
}

QTreeWidgetItem* CSetupDomainColumnsDlg::findColumnRow(const QString& name) const
{
    for (int i = 0; i < m_grid->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = m_grid->topLevelItem(i);
        for (int c = 0; c < group->childCount(); ++c) {
            // Case is ignored because the names looked up come from the order list, whose titles
            // can be spelled as in columnText rather than as in the field table.
            if (group->child(c)->text(NameColumn).compare(name, Qt::CaseInsensitive) == 0)
                return group->child(c);
        }
    }
    return nullptr;
}

bool CSetupDomainColumnsDlg::ReadColumnRow(const QString& name, bool& shown, int& width,
                                           bool& locked) const
{
    const QTreeWidgetItem* row = findColumnRow(name);
    if (!row)
        return false;
    shown = isChecked(row, ShowColumn);
    // Text that is no number gives 0 and is written as "w0", which ParseColumnSizing later reads
    // as 50.
    width = row->text(WidthColumn).trimmed().toInt();
    locked = isChecked(row, LockColumn);
    return true;
}

void CSetupDomainColumnsDlg::OnOK()
{
    autoFit = m_autoFit->isChecked();
    WriteProfileInt(kSettingsSection, kAutoFitKey, autoFit ? 1 : 0);
    QString result;
    QString rowNumberItem;
    for (int i = 0; i < m_order->count(); ++i) {
        const QString entry = m_order->item(i)->text();
        bool shown = false;
        int width = 0;
        bool locked = false;
        // A title taken from columnText that has no grid row, such as one the field table does not
        // know, is dropped here. The shown flag is not needed, since unticking a row has already
        // removed its entry from the list.
        if (!ReadColumnRow(entry, shown, width, locked))
            continue;
        // "Expiry" with width 95 and the lock ticked becomes "Expiry:w95f,", the form
        // ParseColumnSizing reads.
        const QString item = QStringLiteral("%1:w%2%3,")
                                 .arg(entry)
                                 .arg(width)
                                 .arg(locked ? QStringLiteral("f") : QString());
        // The row number is kept aside so that it comes first wherever the user dragged it.
        if (entry == kRowNumber)
            rowNumberItem = item;
        else
            result += item;
    }
    result = rowNumberItem + result;
    // Each item was written with a comma behind it, so the last one leaves a comma to remove.
    result = TrimCharacters(result, u" \t\r\n,");
    // Covers a grid without a "#" row: the column is then added in front, 70 wide and locked. With
    // no other items it is the whole result, without a comma.
    if (!result.contains(kRowNumber))
        result = result.isEmpty() ? QStringLiteral("#:w70f") : QStringLiteral("#:w70f,") + result;
    columnText = result;
    accept();
}

void CSetupDomainColumnsDlg::OnResetToDefaults()
{
    autoFit = m_autoFit->isChecked();
    // Accepts with an empty spec; the grid and the order list are not read, so edits made there
    // are dropped.
    columnText.clear();
    accept();
}

// QDialog sends both accept and reject through done, so the placement is saved after OK, Cancel
// and a reset alike.
void CSetupDomainColumnsDlg::done(int result)
{
    SaveDialogPlacement(*this, kSetupDomainColumnsDlgPlacementKey);
    QDialog::done(result);
}
