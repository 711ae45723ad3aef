#pragma once

#include <QIcon>
#include <QList>

/// The 34 small pictures of the domain list's "#" column: index = row state
/// (0..13, 13 a failed lookup), the same plus 20 with a bar along the bottom
/// for a selected row, 19 a double chevron for a selected row without a
/// state; 14..18 are blank.
QList<QIcon> MakeDomainStateImages();
