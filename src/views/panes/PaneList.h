#pragma once

#include "uikit/list/CXTListCtrlEx.h"
#include "uikit/list/ListColourRecord.h"

/// A list of a docking pane: two columns, the 1-based row number and one
/// text, rows read from their owner each time they are painted, and rows
/// striped in the window's and the menu's colours rather than the list
/// section's own.
class PaneList : public CXTListCtrlEx
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PaneList)

public:
    /// The caption of the text column.
    const QString& textCaption() const { return m_textCaption; }

    QString GetCellText(int row, int column) override;
    const ListColourRecord* GetRowColors(int row) override;
    int ApplyTheme() override;

    const ListColourRecord& evenColours() const { return m_even; }
    const ListColourRecord& oddColours() const { return m_odd; }
    /// Reads the striping colours from the current palette.
    void LoadPaneListColors();

protected:
    PaneList(int controlId, const QString& textCaption, QWidget* parent);
    /// The text of a row of the owner's data; "" past its end.
    virtual QString rowText(int row) = 0;

private:
    QString m_textCaption;
    ListColourRecord m_even{0xFFFFFF, 0x000000};
    ListColourRecord m_odd{0xF0F0F0, 0x000000};
};
