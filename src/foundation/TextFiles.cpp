/*
 * Loads whole text files into strings and saves strings or raw bytes as whole files. ReadTextFile
 * gets its data from ReadTextFileBytes, which applies the size limit and words the errors, then
 * picks a decoder from the leading bytes. WriteUnicodeTextFile only builds the encoded buffer and
 * leaves the disk work to WriteBufferToFile. No state is kept between calls.
 */
#include "foundation/TextFiles.h"
#include "foundation/CommitWholeSave.h"

#include "platform/Windows1252Codec.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

bool startsWith(const QByteArray& bytes, const char* prefix, qsizetype length)
{
    return bytes.size() >= length &&
           QByteArrayView(bytes).first(length) == QByteArrayView(prefix, length);
}

QString fromUtf16Le(QByteArrayView bytes)
{
    // Halving the size drops an odd last byte, so 5 bytes give 2 characters and index 2 * i + 1
    // stays in range.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto low = static_cast<unsigned char>(bytes[2 * i]);
        const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = QChar(static_cast<char16_t>(low | (high << 8)));
    }
    return text;
}

QString fromUtf8OrAnsi(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call, so such bytes go to the ANSI decoder.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Windows1252Codec::decode(bytes);
}

QByteArray toUtf16LeWithCrLf(const QString& text)
{
    QByteArray out;
    // Two bytes for the mark, two per character and two per possible added CR: "a\nb" reserves 2 +
    // 6 + 2 = 10 and fills all 10.
    out.reserve(2 + text.size() * 2 + text.count(QLatin1Char('\n')) * 2);
    out.append("\xFF\xFE", 2);
    auto put = [&out](char16_t c) {
        out.append(static_cast<char>(c & 0xFF));
        out.append(static_cast<char>(c >> 8));
    };
    char16_t previous = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // `previous` holds the last source character, not an inserted CR, so "\n\n" becomes CR LF
        // CR LF while "\r\n" stays as it is.
        if (c == u'\n' && previous != u'\r')
            put(u'\r');
        put(c);
        previous = c;
    }
    return out;
}

} // namespace

TextFileBytes ReadTextFileBytes(const QString& path)
{
    const QString tooLarge =
        QStringLiteral("The file is larger than %1 MiB.").arg(kMaxTextFileBytes / (1024 * 1024));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("The file cannot be opened: ") + file.errorString()};
    if (file.size() > kMaxTextFileBytes)
        return {{}, tooLarge};
    // QFile::read allocates what it is asked for: ask for the size the file
    // has, then read on in small steps in case it grew or reports no size.
    QByteArray bytes = file.read(file.size() + 1);
    while (bytes.size() <= kMaxTextFileBytes && !file.atEnd()) {
        // The buffer may grow to one byte past the limit, which is enough for the check after the
        // loop to refuse the file.
        const QByteArray more =
            file.read(qMin<qint64>(64 * 1024, kMaxTextFileBytes + 1 - bytes.size()));
        // Without this exit, a read that fails before the end would repeat forever; the error
        // check below tells failure from success.
        if (more.isEmpty())
            break;
        bytes += more;
    }
    if (bytes.size() > kMaxTextFileBytes)
        return {{}, tooLarge};
    if (file.error() != QFileDevice::NoError)
        return {{}, QStringLiteral("The file cannot be read: ") + file.errorString()};
    return {bytes, {}};
}

qsizetype ReadTextFile(const QString& path, QString& text)
{
    const TextFileBytes read = ReadTextFileBytes(path);
    if (!read)
        return 0;
    const QByteArray& bytes = read.bytes;
    if (startsWith(bytes, "\xFF\xFE", 2))
        text = fromUtf16Le(QByteArrayView(bytes).sliced(2));
    else if (startsWith(bytes, "\xEF\xBB\xBF", 3))
        text = QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    else
        text = fromUtf8OrAnsi(bytes);
    // An empty file, or one holding only a mark, also gives 0, but with `text` emptied.
    return text.size();
}

bool WriteUnicodeTextFile(const QString& path, const QString& text)
{
    return WriteBufferToFile(path, toUtf16LeWithCrLf(text));
}

bool WriteBufferToFile(const QString& path, QByteArrayView bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write counts as failure, and cancelling keeps the partial data from replacing the
    // old file.
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return CommitWholeSave(file);
}
