/*
 * Answers cell requests from its own list of names; column 0 counts from 1, so row 0 shows "1".
 */
#include "views/categories/CDomainListWnd.h"

CDomainListWnd::CDomainListWnd(QWidget* parent) : CXTListCtrlEx(parent) {}

CDomainListWnd::~CDomainListWnd() = default;

QString CDomainListWnd::GetCellText(int row, int column)
{
    if (column == 0)
        return QString::number(row + 1);
    if (row < 0 || row >= m_domains.size())
        return QString();
    return m_domains.at(row);
}
