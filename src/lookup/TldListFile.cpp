/*
 * Keeps the TLD list text in one file, written as given but read back with its lines joined by
 * spaces.
 */
#include "lookup/TldListFile.h"

#include "foundation/Folders.h"
#include "foundation/TextFiles.h"

#include <QFile>

QString TldListFilePath()
{
    const QString folder = GetAppDataFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("tldslist.txt");
}

bool WriteTldListFile(const QString& text)
{
    const QString path = TldListFilePath();
    return !path.isEmpty() && WriteUnicodeTextFile(path, text);
}

bool ReadTldListFile(QString& text)
{
    const QString path = TldListFilePath();
    QFile probe(path);
    // The probe tells an unreadable file from an empty one; on failure `text` stays untouched.
    if (path.isEmpty() || !probe.open(QIODevice::ReadOnly))
        return false;
    probe.close();
    QString content;
    ReadTextFile(path, content);
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = content.split(QLatin1Char('\n'));
    // Text ending with a line break has no line after it.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // "com", "net" on two lines appends "com net ", after whatever `text` already held.
    for (const QString& line : lines)
        text += line + QLatin1Char(' ');
    return true;
}
