#pragma once

#include <QString>

// "tldslist.txt" in the program's application-data folder: free text of
// TLDs that the TLD check list keeps, stored as UTF-16 with a byte-order mark.

/// The path of the file; empty when there is no application-data folder.
QString TldListFilePath();
/// Writes the text unchanged. False when the file cannot be written.
bool WriteTldListFile(const QString& text);
/// Appends each line of the file and one space to `text`. False when the
/// file cannot be read.
bool ReadTldListFile(QString& text);
