#pragma once

#include <QIcon>
#include <QList>

/// The 34 small pictures of the domain list's "#" column: index = row state
/// (0..12), the same plus 20 with a bar along the bottom for a selected row,
/// 19 a double chevron for a selected row without a state; 13..18 and 33
/// are blank.
QList<QIcon> MakeDomainStateImages();
