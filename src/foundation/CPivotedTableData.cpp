/*
 * Reads and writes the pivot text before the base table; both directions must keep that same
 * order.
 */
#include "foundation/CPivotedTableData.h"

#include "foundation/ArchiveReader.h"
#include "foundation/ArchiveWriter.h"

void CPivotedTableData::Serialize(ArchiveReader& ar)
{
    m_strPivot = ar.readString();
    CGenericTableData::Serialize(ar);
}

void CPivotedTableData::Serialize(ArchiveWriter& ar)
{
    ar.writeString(m_strPivot);
    CGenericTableData::Serialize(ar);
}
