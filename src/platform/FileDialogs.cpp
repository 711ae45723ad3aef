#include "platform/FileDialogs.h"

QString FileDialogs::withDefaultSuffix(const QString& path, const QString& defaultSuffix)
{
    QString suffix = defaultSuffix;
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    if (suffix.isEmpty() || path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // "report.final" or "export5." already names its type, like the
    // desktop's own dialog treats it.
    if (name.contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + suffix;
}
