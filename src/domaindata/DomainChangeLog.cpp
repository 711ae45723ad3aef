#include "domaindata/DomainChangeLog.h"

#include "foundation/Folders.h"

#include <QFile>
#include <QFileInfo>

namespace {

/// Each line break (CR LF, lone LF or lone CR) as one CR LF.
QString withCrLf(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += QStringLiteral("\r\n");
        } else if (c == u'\n') {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray utf16le(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace

QString DomainChangeLog::path()
{
    const QString folder = GetAppDataFolder();
    return folder.isEmpty() ? QString() : folder + FileName();
}

bool DomainChangeLog::AppendToChangeLog(const QString& text)
{
    const QString file = path();
    if (file.isEmpty())
        return false;
    const QFileInfo info(file);
    if (info.isDir())
        return false;
    QFile log(file);
    // A file that is missing or empty starts with the byte-order mark.
    const bool fresh = !info.exists() || info.size() == 0;
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QByteArray bytes;
    if (fresh)
        bytes.append("\xFF\xFE", 2);
    bytes.append(utf16le(withCrLf(text)));
    return log.write(bytes) == bytes.size();
}
