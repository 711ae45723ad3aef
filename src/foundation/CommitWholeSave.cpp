/*
 * Flushes first, so a failed write cancels instead of committing.
 */
#include "foundation/CommitWholeSave.h"

#include <QSaveFile>

bool CommitWholeSave(QSaveFile& file)
{
    if (!file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
