/*
 * Reads category names straight from the caller's list at each cell request, so a reordered list
 * only needs a repaint.
 */
#include "views/categories/CCategoryListWnd.h"

CCategoryListWnd::CCategoryListWnd(QWidget* parent) : CXTListCtrlEx(parent) {}

CCategoryListWnd::~CCategoryListWnd() = default;

QString CCategoryListWnd::GetCellText(int row, int column)
{
    if (column == 0)
        return QString::number(row + 1);
    if (!m_categories || row < 0 || row >= m_categories->size())
        return QString();
    return m_categories->at(row);
}
