#pragma once

#include <QString>
#include <QStringList>

// The program's folders and the data store. Every folder these functions
// return ends with "/", except where a function says otherwise.
//
// The user's folders are the XDG ones. When the environment variable
// KESTRAVA_DATA_DIR is set it stands in for the user's application-data
// folder, and its sub-folder "Documents" for the documents folder, so that
// test runs never touch the real home.

/// The user's folders that the program asks for.
enum class SpecialFolder
{
    AppData,
    Documents
};

/// The folder of the program's executable; "/" when there is no application.
QString GetModuleFolder();
/// The path of a user folder, without a trailing "/". False when the system
/// cannot give it.
bool GetSpecialFolder(SpecialFolder folder, QString& path);
/// The documents folder + name + "/", created when missing. False when the
/// documents folder cannot be found.
bool GetDocumentsSubfolder(const QString& name, QString& path);
/// The application-data folder + name + "/", created when missing.
bool GetAppDataSubfolder(const QString& name, QString& path);
/// The application-data folder + the product title + "/", created when
/// missing; empty when the application-data folder cannot be found.
QString GetAppDataFolder();
/// "Settings"/"Data Directory" with a trailing "/", else the built-in default
/// folder inside the program's application-data folder. The folder is
/// created when missing; the default is not written to the profile.
QString GetDataDirectory();
/// The data directory + name + "/", created when missing. Empty when the data
/// directory or the name is empty, or when the name is not a single folder
/// name (it holds "/" or is "." or "..").
QString GetDataSubfolder(const QString& name);
/// Fills the list with the names of the folder's sub-folders (never files,
/// never "." or ".."), sorted by name without regard to case. Returns the count.
int ListSubfolders(const QString& folder, QStringList& list);
/// The text after the last "/"; the whole text when it has none.
QString FileNameFromPath(const QString& path);
