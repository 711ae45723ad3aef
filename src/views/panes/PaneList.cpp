/*
 * Sets up the number and text columns that the pane lists share, and answers the list's requests
 * for cell text and row colours. The text comes from rowText of the derived class. The colours are
 * two records, which LoadPaneListColors refills from the application's palettes when ApplyTheme is
 * called.
 */
#include "views/panes/PaneList.h"

#include "uikit/list/CXTHeaderCtrlEx.h"
#include "views/CXTPHeaderCtrlThemeContent.h"

#include <QApplication>
#include <QPalette>

PaneList::PaneList(int controlId, const QString& textCaption, QWidget* parent)
    : CXTListCtrlEx(parent), m_textCaption(textCaption)
{
    setObjectName(QStringLiteral("paneList%1").arg(controlId));
    setFrameShape(QFrame::NoFrame);
    InitList();
    // With the caption "Domain" the spec reads "#:w50f,Domain:w200".
    ApplyColumnSpec(QStringLiteral("#:w50f,") + textCaption + QStringLiteral(":w200"));
    headerCtrl().setThemeContent(std::make_unique<CXTPHeaderCtrlThemeContent>());
}

QString PaneList::GetCellText(int row, int column)
{
    if (column == 0)
        return QString::number(row + 1);
    return column == 1 ? rowText(row) : QString();
}

const ListColourRecord* PaneList::GetRowColors(int row)
{
    // Row 0, which is shown as number 1, takes the even colours.
    return row % 2 == 0 ? &m_even : &m_odd;
}

int PaneList::ApplyTheme()
{
    LoadPaneListColors();
    return 0;
}

void PaneList::LoadPaneListColors()
{
    // Even rows in the window's colours, odd rows in the menus' colours.
    const QPalette palette = QApplication::palette();
    const QPalette menu = QApplication::palette("QMenu");
    m_even.set(ColorrefFromColor(palette.color(QPalette::Base)),
               ColorrefFromColor(palette.color(QPalette::Text)));
    m_odd.set(ColorrefFromColor(menu.color(QPalette::Window)),
              ColorrefFromColor(menu.color(QPalette::WindowText)));
    listModel().refreshAll();
}
