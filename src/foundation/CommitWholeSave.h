#pragma once

class QSaveFile;

/// Commits `file` only when everything written to it reached the file
/// system, else cancels it and returns false (the file's error string says
/// why). Qt's own commit takes a buffered write that the file system cut
/// short (a full disk, a file-size limit) for a whole one and puts the cut
/// file in the place of the old.
bool CommitWholeSave(QSaveFile& file);
