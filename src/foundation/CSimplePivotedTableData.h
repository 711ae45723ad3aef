#pragma once

#include "foundation/CGenericTableData.h"

/// A table with one more text, the pivot, that names the current item. The
/// pivot is not stored with the table.
class CSimplePivotedTableData : public CGenericTableData
{
public:
    QString GetPivot() const { return m_strPivot; }
    void SetPivot(const QString& pivot) { m_strPivot = pivot; }

protected:
    QString m_strPivot;
};
