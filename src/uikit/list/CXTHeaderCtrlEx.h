#pragma once

#include "uikit/list/ColumnSpec.h"

#include <QHeaderView>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

class HeaderTheme;
class ProfileStore;
class QMenu;

/// The header of every owner-data list: a column menu on the right button
/// (sort, alignment and, for lists with a column catalogue, "Columns..."),
/// frozen columns that the user cannot resize, an auto-size mode that shares
/// the free width among the other columns, a sort arrow managed by the list,
/// and the list's column spec written into its profile section.
class CXTHeaderCtrlEx final : public QHeaderView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CXTHeaderCtrlEx)

public:
    explicit CXTHeaderCtrlEx(QWidget* parent = nullptr);
    ~CXTHeaderCtrlEx() override;

    void setProfileStore(std::shared_ptr<ProfileStore> store);
    void SetProfileSection(const QString& name);
    QString GetSectionName() const { return m_section; }
    QString GetDefaultColumns() const { return m_defaultColumns; }

    /// The caption of a column, at most 255 characters; false outside the header.
    bool GetColumnTitle(int column, QString& title) const;
    /// The current columns with their widths and frozen flags, in index order.
    QList<ColumnItem> columnItems() const;
    /// The spec of the current columns with widths and frozen flags.
    QString GetColumnLayout() const;
    /// Writes the spec as "Columns" into the section; nothing without a section.
    void SaveColumnLayout();

    void setFrozenColumns(const QList<int>& columns);
    QList<int> frozenColumns() const;
    bool isFrozen(int column) const { return m_frozen.contains(column); }

    void setAutoSize(bool on) { m_autoSize = on; }
    bool isAutoSize() const { return m_autoSize; }
    /// In auto-size mode, frozen columns keep their width and every other
    /// column gets an equal share of what is left of `listWidth`, when that
    /// share is larger than the minimum column width.
    void autoSizeColumns(int listWidth);

    /// The smallest width a user's drag leaves a column. Widths set by the
    /// program (a spec's 40, a hidden column's 0) are not raised to it.
    void setMinimumColumnWidth(int width);
    int minimumColumnWidth() const { return m_minimumColumnWidth; }

    /// The sorted column (-1 for none) and direction, shown by the sort arrow.
    void setSortState(int column, bool ascending);
    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAscending; }

    void setColumnMenuEnabled(bool on) { m_columnMenuEnabled = on; }
    bool isColumnMenuEnabled() const { return m_columnMenuEnabled; }
    void setColumnsItemShown(bool on) { m_columnsItem = on; }
    bool isColumnsItemShown() const { return m_columnsItem; }

    /// The column menu for a column; null when the column is outside the header.
    std::unique_ptr<QMenu> CreateColumnMenu(int column);
    /// Carries out a command of the column menu on a column.
    void runMenuCommand(int commandId, int column);

    /// Takes the header theme with that number; a header with the alias
    /// switch set installs the alias theme instead. Returns 0.
    int OnControlThemeMessage(int theme);
    void setTheme(int theme);
    int theme() const { return m_theme; }
    void setAliasThemeSwitch(bool on) { m_aliasSwitch = on; }
    bool usesAliasTheme() const { return m_aliasThemeActive; }
    /// The text drawn for a column: under the alias theme the "Settings"
    /// entry "AKA-<caption>" when it is not blank, else the caption.
    QString displayCaption(int column) const;
    /// The column's alias ("Settings"/"AKA-<caption>", trimmed), or the
    /// caption when the alias is blank; whatever theme is in use.
    QString aliasCaption(int column) const;

    /// Draws the header through a theme object from now on (null: the
    /// header's own drawing again). The header owns it.
    void setThemeContent(std::unique_ptr<HeaderTheme> theme);
    HeaderTheme* themeContent() const { return m_themeContent.get(); }

Q_SIGNALS:
    /// A sort was asked for: by a click on a heading, or by the column menu
    /// (which also sets the direction).
    void sortRequested(int column, bool ascending, bool fromMenu);
    /// "Columns..." was chosen.
    void columnsCommand();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    void onSectionClicked(int column);
    void onSectionResized(int column, int oldSize, int newSize);
    void showSortState();

    std::shared_ptr<ProfileStore> m_store;
    QString m_section;
    QString m_defaultColumns;
    QSet<int> m_frozen;
    bool m_autoSize = false;
    int m_minimumColumnWidth = 0;
    bool m_mouseDown = false;
    int m_pressedColumn = -1;
    std::unique_ptr<HeaderTheme> m_themeContent;
    bool m_columnMenuEnabled = true;
    bool m_columnsItem = false;
    bool m_aliasSwitch = false;
    bool m_aliasThemeActive = false;
    int m_theme = 0;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
};
