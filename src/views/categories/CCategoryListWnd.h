#pragma once

#include "uikit/list/CXTListCtrlEx.h"

/// A list control over a category list it does not own: the row number
/// and the category name.
class CCategoryListWnd final : public CXTListCtrlEx
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CCategoryListWnd)

public:
    explicit CCategoryListWnd(QWidget* parent = nullptr);
    ~CCategoryListWnd() override;

    void setCategories(QStringList* categories) { m_categories = categories; }
    QString GetCellText(int row, int column) override;

private:
    QStringList* m_categories = nullptr;
};
