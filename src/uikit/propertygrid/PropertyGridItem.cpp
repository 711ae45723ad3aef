/*
 * Keeps a row's state in its own fields and copies it into the tree item, so a row can be set up
 * before it is in a tree. Setters that change what is shown end in refresh, which rewrites both
 * columns, the colour and the flags; attach repeats this and adds the hidden and expanded state
 * once a tree exists. For editing, createEditor makes the widget, setEditorData fills it, and
 * takeEditorData stores its text and tells whether it changed.
 */
#include "uikit/propertygrid/PropertyGridItem.h"

#include "uikit/propertygrid/CXTPPropertyGridEx.h"
#include "uikit/propertygrid/PropertyGridInplaceEdit.h"

#include <QPalette>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

// Rows keep the order they were added in unless sorted by caption.
quint64 nextSequence()
{
    // Shared by all items and taken at construction, so the order in which items are created
    // decides.
    static quint64 sequence = 0;
    return ++sequence;
}

} // namespace

PropertyGridItem::PropertyGridItem(const QString& caption, const QString& value,
                                   const QString& description)
    : PropertyGridItem(TextKind, caption, description)
{
    m_value = value;
    refresh();
}

// Does not call refresh, because a derived kind's value is not ready yet; the number and font
// items show theirs through storeValue in their own constructors.
PropertyGridItem::PropertyGridItem(int kind, const QString& caption, const QString& description)
    : QTreeWidgetItem(kind), m_caption(caption), m_description(description),
      m_sequence(nextSequence())
{
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

PropertyGridItem::~PropertyGridItem() = default;

void PropertyGridItem::setValue(const QString& value)
{
    storeValue(value);
}

void PropertyGridItem::storeValue(const QString& value)
{
    m_value = value;
    refresh();
}

QString PropertyGridItem::displayText() const
{
    // Comes before the line check, so that a multi-line password is masked too: "abc" shows as
    // "***".
    if (m_password)
        return QString(m_value.size(), QLatin1Char('*'));
    if (m_lines > 1)
        return m_value;
    // One row shows one line of a text that holds several.
    QString shown = m_value;
    // The pair goes first so that "a\r\nb" becomes "a b"; replacing "\n" first would leave the
    // "\r" behind.
    shown.replace(QLatin1String("\r\n"), QLatin1String(" "));
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return shown;
}

void PropertyGridItem::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    refresh();
}

void PropertyGridItem::setHiddenItem(bool hidden)
{
    m_hidden = hidden;
    if (treeWidget())
        setHidden(hidden);
}

void PropertyGridItem::expand()
{
    // QTreeWidgetItem ignores expansion outside a tree, so the state is kept until attach applies
    // it.
    m_expanded = true;
    if (treeWidget())
        setExpanded(true);
}

void PropertyGridItem::collapse()
{
    m_expanded = false;
    if (treeWidget())
        setExpanded(false);
}

void PropertyGridItem::setPassword(bool password)
{
    m_password = password;
    refresh();
}

void PropertyGridItem::setMultiLine(int lines)
{
    // Zero and negative counts become 1, the single-line state.
    m_lines = std::max(lines, 1);
    refresh();
}

CXTPPropertyGridEx* PropertyGridItem::grid() const
{
    QTreeWidget* tree = treeWidget();
    // The tree has to be a direct child of the grid widget to be recognised here.
    return tree ? qobject_cast<CXTPPropertyGridEx*>(tree->parentWidget()) : nullptr;
}

PropertyGridEditor* PropertyGridItem::createEditor(QWidget* parent)
{
    return new PropertyGridInplaceEdit(this, m_lines > 1, m_password, parent);
}

void PropertyGridItem::setEditorData(PropertyGridEditor* editor) const
{
    if (auto* edit = qobject_cast<PropertyGridInplaceEdit*>(editor))
        edit->setText(m_value);
}

bool PropertyGridItem::takeEditorData(PropertyGridEditor* editor)
{
    auto* edit = qobject_cast<PropertyGridInplaceEdit*>(editor);
    if (!edit || edit->text() == m_value)
        return false;
    storeValue(edit->text());
    return true;
}

bool PropertyGridItem::onInplaceButton(PropertyGridEditor*)
{
    return false;
}

void PropertyGridItem::refresh()
{
    // Values set from code are no user's change: the tree stays quiet.
    QTreeWidget* tree = treeWidget();
    // Holds back the tree's own signals, such as itemChanged, until decorate has run too; the
    // model still tells the view to repaint. QSignalBlocker accepts a null tree.
    const QSignalBlocker quiet(tree);
    setText(0, m_caption);
    setText(1, displayText());
    setToolTip(0, m_caption);
    const QPalette palette = tree ? tree->palette() : QPalette();
    const QBrush value = m_readOnly ? palette.brush(QPalette::Disabled, QPalette::Text)
                                    : palette.brush(QPalette::Active, QPalette::Text);
    setForeground(1, value);
    Qt::ItemFlags itemFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_readOnly && hasInplaceEditor())
        itemFlags |= Qt::ItemIsEditable;
    setFlags(itemFlags);
    decorate();
}

void PropertyGridItem::attach()
{
    // Nothing is applied without a tree; when an ancestor is attached later, the loop below
    // reaches this row.
    if (!treeWidget())
        return;
    refresh();
    setHidden(m_hidden);
    setExpanded(m_expanded);
    if (isCategory())
        setFirstColumnSpanned(true);
    for (int i = 0; i < childCount(); ++i)
        if (auto* item = dynamic_cast<PropertyGridItem*>(child(i)))
            item->attach();
}

bool PropertyGridItem::operator<(const QTreeWidgetItem& other) const
{
    const auto* item = dynamic_cast<const PropertyGridItem*>(&other);
    if (!item)
        return QTreeWidgetItem::operator<(other);
    const CXTPPropertyGridEx* owner = grid();
    // Ignoring case puts "alpha" before "Beta". Any other order, or a row outside a grid, falls
    // back on the creation number.
    if (owner && owner->sortOrder() == CXTPPropertyGridEx::SortAlphabetical)
        return m_caption.compare(item->m_caption, Qt::CaseInsensitive) < 0;
    return m_sequence < item->m_sequence;
}
