#pragma once

#include <QString>

// Asking the user for files and folders through the file-dialog seam. Each
// file extension remembers, under "File Path"/<extension>, the folder in
// which the user last chose a file; the first dialog starts in the
// documents folder.

/// Filters in the classic "label|patterns|...||" form.
inline constexpr char16_t kTextFileFilter[] = u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
inline constexpr char16_t kCsvFileFilter[] = u"CSV Files (*.csv)|*.csv|All Files (*.*)|*.*||";
inline constexpr char16_t kXmlFileFilter[] = u"XML Files (*.xml)|*.xml|All Files (*.*)|*.*||";

/// The Qt form of a classic filter: "Text Files (*.txt);;All Files (*)".
QString QtFileFilter(const QString& classicFilter);

/// Shows an open or save dialog with the filter and title (empty: the
/// dialog's own), starting in the folder remembered for the extension; in a
/// save dialog a name typed without an extension gets this one. On OK
/// stores the chosen file's folder for the extension, sets `path` and
/// returns true; on Cancel returns false and changes nothing.
bool BrowseForFile(bool open, QString& path, const QString& filter, const QString& extension,
                   const QString& title);
bool AskOpenTextFileName(QString& path, const QString& title);
bool AskOpenCsvFileName(QString& path);
bool AskSaveTextFileName(QString& path);
bool AskSaveCsvFileName(QString& path);

/// Asks for a text file and reads it (ReadTextFile); 0 when cancelled.
qsizetype OpenTextFile(const QString& title, QString& text);
/// Asks for a file name and writes the text (WriteUnicodeTextFile); false
/// when cancelled or when the write fails, which is also told to the user.
bool SaveTextAs(const QString& text);
bool SaveCsvAs(const QString& text);
/// The same for an XML file, with the dialog's title.
bool SaveXmlAs(const QString& text, const QString& title);

/// Command "Set Data Store Path...": lets the user pick the data store,
/// starting in the current one. On OK the folder (without a trailing "/")
/// is stored as "Settings"/"Data Directory" and returned in `folder`.
bool ChooseDataDirectory(QString& folder);
