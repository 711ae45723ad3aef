/*
 * Runs the file and folder dialogs and remembers where the user last went. The text, CSV and XML
 * choosers go through BrowseForFile, which reads a start folder from the profile, shows the dialog
 * and stores the chosen folder under the same extension. The save functions hand such a chooser to
 * saveAs, which writes the file and reports a failure. The data directory has its own dialog and
 * profile entry.
 */
#include "foundation/FileChoosers.h"

#include "foundation/Folders.h"
#include "foundation/TextFiles.h"
#include "platform/FileDialogs.h"
#include "platform/MessagePrompter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"

#include <QStringList>

#include <functional>

namespace {

const QString kFilePathSection = QStringLiteral("File Path");

QString startPattern(const QString& extension)
{
    QString documents;
    const QString folder = GetSpecialFolder(SpecialFolder::Documents, documents)
                               ? documents + QLatin1Char('/')
                               : GetModuleFolder();
    const QString fallback = folder + QStringLiteral("*.") + extension;
    return GetProfileString(kFilePathSection, extension, fallback);
}

// Keeps the trailing slash, so /a/b/x.txt gives /a/b/; a bare name gives a null string.
QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

// False means either a cancelled dialog or a failed write; only the failed write shows a message.
bool saveAs(const QString& text, const std::function<bool(QString&)>& ask)
{
    QString path;
    if (!ask(path))
        return false;
    if (WriteUnicodeTextFile(path, text))
        return true;
    UiServices::prompter().showMessage(
        QStringLiteral("Error saving file.\n\n%1 could not be written.").arg(path), QString(),
        MessageButtons::Ok, MessageIcon::Error);
    return false;
}

} // namespace

QString QtFileFilter(const QString& classicFilter)
{
    const QStringList parts = classicFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Labels and patterns alternate, and an empty label ends the list: Text
    // (*.txt)|*.txt|All|*.*|| becomes Text (*.txt);;All (*).
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString label = parts[i];
        // The label's own bracketed pattern is cut because one is appended below; otherwise it
        // would appear twice.
        const qsizetype open = label.lastIndexOf(QLatin1Char('('));
        if (open >= 0)
            label = label.left(open).trimmed();
        // On Linux "*.*" would skip names without a dot.
        QString patterns = parts[i + 1];
        // Qt separates the patterns inside the brackets by spaces, so *.htm;*.html becomes *.htm
        // *.html.
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (patterns == QLatin1String("*.*"))
            patterns = QStringLiteral("*");
        filters << label + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

bool BrowseForFile(bool open, QString& path, const QString& filter, const QString& extension,
                   const QString& title)
{
    const QString startFolder = folderOf(startPattern(extension));
    const QString qtFilter = QtFileFilter(filter);
    FileDialogs& dialogs = UiServices::fileDialogs();
    // A save dialog's extension is also the one a bare typed name gets.
    const QString chosen = open ? dialogs.openFileName(title, startFolder, qtFilter)
                                : dialogs.saveFileName(title, startFolder, qtFilter,
                                                       extension.section(QLatin1Char(';'), 0, 0));
    // A cancelled dialog leaves both the caller's path and the remembered folder as they were.
    if (chosen.isEmpty())
        return false;
    const QString folder = folderOf(chosen);
    // The key is the whole extension string, even a list such as jpg;png, and must match the one
    // startPattern reads.
    if (!folder.isEmpty())
        WriteProfileString(kFilePathSection, extension, folder + QStringLiteral("*.") + extension);
    path = chosen;
    return true;
}

bool AskOpenTextFileName(QString& path, const QString& title)
{
    return BrowseForFile(true, path, QString::fromUtf16(kTextFileFilter), QStringLiteral("txt"),
                         title);
}

bool AskOpenCsvFileName(QString& path)
{
    return BrowseForFile(true, path, QString::fromUtf16(kCsvFileFilter), QStringLiteral("csv"),
                         QString());
}

bool AskSaveTextFileName(QString& path)
{
    return BrowseForFile(false, path, QString::fromUtf16(kTextFileFilter), QStringLiteral("txt"),
                         QStringLiteral("Save File Name"));
}

bool AskSaveCsvFileName(QString& path)
{
    return BrowseForFile(false, path, QString::fromUtf16(kCsvFileFilter), QStringLiteral("csv"),
                         QStringLiteral("Save File Name"));
}

qsizetype OpenTextFile(const QString& title, QString& text)
{
    QString path;
    // Cancelling returns 0 and leaves the text untouched.
    if (!AskOpenTextFileName(path, title))
        return 0;
    return ReadTextFile(path, text);
}

bool SaveTextAs(const QString& text)
{
    return saveAs(text, AskSaveTextFileName);
}

bool SaveXmlAs(const QString& text, const QString& title)
{
    // Capturing the title by reference works because saveAs calls the lambda before it returns and
    // does not keep it.
    return saveAs(text, [&title](QString& path) {
        return BrowseForFile(false, path, QString::fromUtf16(kXmlFileFilter), QStringLiteral("xml"),
                             title);
    });
}

bool SaveCsvAs(const QString& text)
{
    return saveAs(text, AskSaveCsvFileName);
}

bool ChooseDataDirectory(QString& folder)
{
    QString chosen = UiServices::fileDialogs().existingFolder(
        QStringLiteral("Select Your Directory"), GetDataDirectory());
    if (chosen.isEmpty())
        return false;
    // Strips trailing slashes, so /data// is stored as /data; the size check keeps the root folder
    // / from becoming empty.
    while (chosen.size() > 1 && chosen.endsWith(QLatin1Char('/')))
        chosen.chop(1);
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Data Directory"), chosen);
    folder = chosen;
    return true;
}
