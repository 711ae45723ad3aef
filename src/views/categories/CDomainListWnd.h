#pragma once

#include "uikit/list/CXTListCtrlEx.h"

/// A list control over its own list of domain names: the row number and
/// the name.
class CDomainListWnd final : public CXTListCtrlEx
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDomainListWnd)

public:
    explicit CDomainListWnd(QWidget* parent = nullptr);
    ~CDomainListWnd() override;

    QStringList& domains() { return m_domains; }
    QString GetCellText(int row, int column) override;

private:
    QStringList m_domains;
};
