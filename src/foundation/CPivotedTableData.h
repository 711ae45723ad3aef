#pragma once

#include "foundation/CSimplePivotedTableData.h"

/// A pivoted table that stores its pivot as a text ahead of the table.
class CPivotedTableData : public CSimplePivotedTableData
{
public:
    /// Reads the pivot (an error there reaches the caller), then the table.
    void Serialize(ArchiveReader& ar) override;
    void Serialize(ArchiveWriter& ar) override;
};
