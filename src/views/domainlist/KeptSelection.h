#pragma once

#include "uikit/list/RowRange.h"

#include <QtGlobal>

#include <vector>

/// The selected rows of the domain list by the identities (SIDs) of their
/// domains rather than by row number, so that a sort, a filter or a delete
/// that moves the rows leaves the same domains selected.
class KeptSelection final
{
public:
    /// Remembers the domains of the selected rows and of the current row,
    /// read from the shown order `viewSids`.
    void remember(const std::vector<RowRange>& selected, int currentRow,
                  const std::vector<quint32>& viewSids);
    /// Remembers the domain of the current row alone.
    void rememberCurrent(int currentRow, const std::vector<quint32>& viewSids);
    /// Forgets everything; another project may number its domains alike.
    void clear();

    /// True when `selected` holds exactly the remembered domains in `viewSids`.
    bool heldBy(const std::vector<RowRange>& selected, const std::vector<quint32>& viewSids) const;
    /// The rows of `viewSids` that hold remembered domains, as ranges in
    /// order; domains no longer shown are left out. `currentRow` becomes the
    /// row of the remembered current domain, -1 when it is not shown.
    std::vector<RowRange> rangesIn(const std::vector<quint32>& viewSids, int& currentRow) const;

private:
    std::vector<quint32> m_sids; // in the order of their rows
    quint32 m_currentSid = 0;
    bool m_hasCurrent = false;
};
