#pragma once

#include <QStyledItemDelegate>

class CXTPPropertyGridEx;

/// Puts the in-place editors of a property grid's items on the value
/// column, hands their commits to the grid, sizes multi-line rows and draws
/// marked-up captions.
class PropertyGridDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PropertyGridDelegate)

public:
    explicit PropertyGridDelegate(CXTPPropertyGridEx& grid);
    ~PropertyGridDelegate() override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    /// The editors report Enter, Escape and leaving themselves.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    CXTPPropertyGridEx& m_grid;
};
