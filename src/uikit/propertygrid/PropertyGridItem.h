#pragma once

#include <QTreeWidgetItem>

class CXTPPropertyGridEx;
class PropertyGridEditor;

/// One row of a property grid: a caption, a value and a description for
/// the help pane. This class is the text item; the other kinds (category,
/// number, check box, choice, date, colour) derive from it and keep their
/// value in their own form, with value() as its text.
///
/// Setting a value from code never notifies the grid's owner: only a value
/// the user commits in the grid does.
class PropertyGridItem : public QTreeWidgetItem
{
public:
    /// The tree item types of the kinds, for QTreeWidgetItem::type().
    enum Kind
    {
        TextKind = QTreeWidgetItem::UserType + 1,
        CategoryKind,
        NumberKind,
        BoolKind,
        EnumKind,
        DateKind,
        ColorKind,
    };

    explicit PropertyGridItem(const QString& caption, const QString& value = QString(),
                              const QString& description = QString());
    ~PropertyGridItem() override;
    PropertyGridItem(const PropertyGridItem&) = delete;
    PropertyGridItem& operator=(const PropertyGridItem&) = delete;

    const QString& caption() const { return m_caption; }
    const QString& description() const { return m_description; }
    void setDescription(const QString& description) { m_description = description; }

    /// The value as text.
    virtual QString value() const { return m_value; }
    /// Sets the value from its text; the owner is not notified.
    virtual void setValue(const QString& value);
    /// The text shown in the value column (a password as "*" characters).
    virtual QString displayText() const;

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    bool isHiddenItem() const { return m_hidden; }
    /// Hides or shows the row (kept while the item is outside a grid).
    void setHiddenItem(bool hidden);
    void expand();
    void collapse();
    bool isCategory() const { return type() == CategoryKind; }

    /// A password item shows and takes its text masked.
    void setPassword(bool password);
    bool isPassword() const { return m_password; }
    /// A multi-line item is `lines` rows high (with variable row heights)
    /// and Enter starts a new line in its editor.
    void setMultiLine(int lines);
    int lineCount() const { return m_lines; }

    /// The grid the item is in; null outside a grid.
    CXTPPropertyGridEx* grid() const;
    /// Adds a child row under this one and returns it.
    template <class T> T* AddChildItem(T* item)
    {
        addChild(item);
        item->attach();
        return item;
    }

    // In-place editing, run by the grid.
    /// Whether the value is changed through an in-place editor.
    virtual bool hasInplaceEditor() const { return true; }
    virtual PropertyGridEditor* createEditor(QWidget* parent);
    virtual void setEditorData(PropertyGridEditor* editor) const;
    /// Takes the editor's value; true when it differs from the item's.
    virtual bool takeEditorData(PropertyGridEditor* editor);
    /// The default action of the item's "..." button when the owner did not
    /// handle the press; true when the editor's value changed.
    virtual bool onInplaceButton(PropertyGridEditor* editor);

    /// Writes the caption, the shown value and the row's state into the tree.
    void refresh();
    /// Applies the kept state once the row is in a tree (children too).
    void attach();

    bool operator<(const QTreeWidgetItem& other) const override;

protected:
    PropertyGridItem(int kind, const QString& caption, const QString& description);
    /// Stores a new value text and shows it.
    void storeValue(const QString& value);
    /// Adds what a kind shows beyond its text (a check box, a colour).
    virtual void decorate() {}

private:
    QString m_caption;
    QString m_value;
    QString m_description;
    quint64 m_sequence;
    int m_lines = 1;
    bool m_readOnly = false;
    bool m_hidden = false;
    bool m_expanded = false;
    bool m_password = false;
};
