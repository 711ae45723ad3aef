/*
 * Connects the rows of the grid with their in-place editors and paints captions written in markup.
 * createEditor asks the item for an editor and wires its signals: committed stores the value,
 * finished stores it and closes the editor, cancelled only closes it. Values go from the editor to
 * the grid's commit methods, never through the model passed to setModelData. Sizing and painting
 * look up the item behind the index and use the standard behaviour for ordinary rows.
 */
#include "uikit/propertygrid/PropertyGridDelegate.h"

#include "uikit/propertygrid/CXTPPropertyGridEx.h"
#include "uikit/propertygrid/MarkupText.h"
#include "uikit/propertygrid/PropertyGridButtonEditor.h"
#include "uikit/propertygrid/PropertyGridInplaceEdit.h"
#include "uikit/propertygrid/PropertyGridItem.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QTextDocument>

PropertyGridDelegate::PropertyGridDelegate(CXTPPropertyGridEx& grid)
    : QStyledItemDelegate(&grid), m_grid(grid)
{
}

PropertyGridDelegate::~PropertyGridDelegate() = default;

QWidget* PropertyGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const
{
    PropertyGridItem* item = m_grid.itemAt(index);
    // Returning null tells the view that the cell has no editor; this covers the caption column,
    // read-only items and items without an editor.
    if (!item || index.column() != 1 || item->isReadOnly() || !item->hasInplaceEditor())
        return nullptr;
    PropertyGridEditor* editor = item->createEditor(parent);
    if (!editor)
        return nullptr;
    // createEditor is const, but the handlers below emit closeEditor, which is a non-const signal.
    auto* self = const_cast<PropertyGridDelegate*>(this);
    CXTPPropertyGridEx* grid = &m_grid;
    // An editor commits to its own row, not through the view: the view
    // forgets an editor as soon as it closes it, while the editor still
    // reports the focus it loses on the way out.
    const QPersistentModelIndex row(index);
    // The value is stored while the editor stays open, so this can happen several times in one
    // editing.
    connect(editor, &PropertyGridEditor::committed, self, [editor, grid, row] {
        grid->commitEditorOf(row, editor);
        grid->flushCommit();
    });
    // The owner hears of the value once the editor is closed.
    connect(editor, &PropertyGridEditor::finished, self, [self, editor, grid, row] {
        // The value must be taken first, because closing makes the view let go of the editor.
        grid->commitEditorOf(row, editor);
        Q_EMIT self->closeEditor(editor, QAbstractItemDelegate::NoHint);
        grid->flushCommit();
    });
    // Nothing is committed here, so the item keeps the value it had before the editing.
    connect(editor, &PropertyGridEditor::cancelled, self, [self, editor] {
        Q_EMIT self->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    });
    if (auto* edit = qobject_cast<PropertyGridInplaceEdit*>(editor))
        connect(edit, &PropertyGridInplaceEdit::textEdited, grid,
                [grid, edit] { grid->notify(GridEditChanged, {.edit = edit}); });
    // The editor itself is passed on, not just its button, so that the pick can be placed in it.
    if (auto* picker = qobject_cast<PropertyGridButtonEditor*>(editor))
        connect(picker, &PropertyGridButtonEditor::buttonPressed, grid,
                [grid, picker] { grid->pressInplaceButton(picker); });
    return editor;
}

void PropertyGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    PropertyGridItem* item = m_grid.itemAt(index);
    if (auto* gridEditor = qobject_cast<PropertyGridEditor*>(editor); item && gridEditor)
        item->setEditorData(gridEditor);
}

void PropertyGridDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                        const QModelIndex&) const
{
    // The model and index are left unused; the grid gets the editor, which knows its item.
    if (auto* gridEditor = qobject_cast<PropertyGridEditor*>(editor))
        m_grid.commitEditor(gridEditor);
}

void PropertyGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

QSize PropertyGridDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Six pixels are added to the font height, to leave room around the text and for an editor in
    // the row.
    size.setHeight(std::max(size.height(), option.fontMetrics.height() + 6));
    const PropertyGridItem* item = m_grid.itemAt(index);
    // With three lines and a line spacing of 15 the row needs at least 3 * 15 + 6 = 51 pixels. A
    // grid without variable heights keeps the single-line size.
    if (item && item->lineCount() > 1 && m_grid.variableItemsHeight())
        size.setHeight(
            std::max(size.height(), item->lineCount() * option.fontMetrics.lineSpacing() + 6));
    return size;
}

void PropertyGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    const PropertyGridItem* item = m_grid.itemAt(index);
    if (!item || index.column() != 0 || !m_grid.isMarkupEnabled() ||
        !IsMarkupText(item->caption())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    // With the text emptied, the style draws the background, selection and icon but no caption;
    // the document then draws the caption on top.
    plain.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
    QTextDocument document;
    document.setDefaultFont(option.font);
    document.setHtml(MarkupToRichText(item->caption()));
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &plain, widget);
    painter->save();
    // Moves the origin to the text area and centres the caption vertically: a document 16 high in
    // an area 24 high starts 4 pixels down.
    painter->translate(text.left(), text.top() + (text.height() - document.size().height()) / 2);
    QAbstractTextDocumentLayout::PaintContext context;
    // The clip starts at 0, 0 because the painter has already been moved. The document is given no
    // width, so a long caption is cut off here and not wrapped.
    context.clip = QRectF(0, 0, text.width(), text.height());
    painter->setClipRect(context.clip);
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

// The filter of the base class would commit or close the editor on Enter, Tab, Escape and lost
// focus. Returning false lets these events reach the editor, whose own signals then end the
// editing once.
bool PropertyGridDelegate::eventFilter(QObject*, QEvent*)
{
    return false;
}
