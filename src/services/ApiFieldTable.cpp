/*
 * Splits printed reply lines at their first ": " and rewrites only the part before it, so the
 * number of lines and their values survive.
 */
#include "services/ApiFieldTable.h"

QStringView PrintedKey(QStringView line)
{
    const qsizetype cut = line.indexOf(QLatin1String(": "));
    return cut < 0 ? line : line.left(cut);
}

QString RenamePrintedKeys(const QString& printed, const ApiFieldTable& table)
{
    QString out;
    out.reserve(printed.size());
    const QList<QStringView> lines = QStringView(printed).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = lines.at(i);
        const qsizetype cut = line.indexOf(QLatin1String(": "));
        if (cut < 0) {
            out += line;
        } else {
            QString key = line.left(cut).toString();
            // A pair works on the result of the pairs before it: (a, b) followed by (b, c) turns
            // "a" into "c".
            for (const auto& [from, to] : table)
                key.replace(from, to);
            out += key;
            out += line.mid(cut);
        }
        if (i + 1 < lines.size())
            out += u'\n';
    }
    return out;
}
