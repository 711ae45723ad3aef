#include "foundation/Charset.h"

#include "foundation/TextHelpers.h"
#include "platform/Windows1252Codec.h"

#include <QByteArray>
#include <QStringDecoder>

#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace {

struct CharsetName
{
    const char16_t* pattern;
    unsigned codePage;
};

// Tested in order, first hit wins: every longer ISO-8859 name comes before
// "ISO-8859-1", which is a prefix of them.
constexpr CharsetName kCharsets[] = {
    {u"charset=UTF-8", 65001},       {u"encoding=\"UTF-8\"", 65001},
    {u"charset=us-ascii", 20127},    {u"charset=usascii", 20127},
    {u"charset=gb2312", 20936},      {u"charset=ISO-8859-13", 28603},
    {u"charset=ISO-8859-15", 28605}, {u"charset=ISO-8859-1", 28591},
    {u"charset=ISO-8859-2", 28592},  {u"charset=ISO-8859-3", 28593},
    {u"charset=ISO-8859-4", 28594},  {u"charset=ISO-8859-5", 28595},
    {u"charset=ISO-8859-6", 28596},  {u"charset=ISO-8859-7", 28597},
    {u"charset=ISO-8859-8", 28598},  {u"charset=ISO-8859-9", 28599},
    {u"charset=EUC-CN", 51936},      {u"charset=hz-gb-2312", 52936},
    {u"charset=x-cp50227", 50227},   {u"charset=iso-2022-kr", 50225},
    {u"charset=x-iscii-de", 57002},  {u"charset=x-iscii-be", 57003},
    {u"charset=x-iscii-ta", 57004},  {u"charset=x-iscii-te", 57005},
    {u"charset=x-iscii-as", 57006},  {u"charset=x-iscii-or", 57007},
    {u"charset=x-iscii-ka", 57008},  {u"charset=x-iscii-ma", 57009},
    {u"charset=x-iscii-gu", 57010},  {u"charset=x-iscii-pa", 57011},
};

constexpr unsigned kUtf8 = 65001;
constexpr unsigned kAnsi = 1252;

// The iconv name of a Windows code page; empty for one iconv cannot know
// (ISCII, and HZ which glibc lacks, end up decoded as UTF-8).
QByteArray iconvName(unsigned codePage)
{
    switch (codePage) {
    case 20127:
        return QByteArrayLiteral("ASCII");
    case 20936:
        return QByteArrayLiteral("GB2312");
    case 28603:
        return QByteArrayLiteral("ISO-8859-13");
    case 28605:
        return QByteArrayLiteral("ISO-8859-15");
    case 51936:
        return QByteArrayLiteral("EUC-CN");
    case 52936:
        return QByteArrayLiteral("HZ-GB-2312");
    case 50227:
        return QByteArrayLiteral("ISO-2022-CN");
    case 50225:
        return QByteArrayLiteral("ISO-2022-KR");
    default:
        break;
    }
    if (codePage >= 28591 && codePage <= 28599)
        return "ISO-8859-" + QByteArray::number(codePage - 28590);
    if (codePage >= 57002 && codePage <= 57011)
        return {};
    // The remaining Windows numbers (1250, 437, 932, ...) are known to iconv as
    // "CP" and the number.
    return "CP" + QByteArray::number(codePage);
}

QByteArrayView untilNul(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.first(nul);
}

QString decodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

// Decodes through iconv; false when iconv has no such code page. A byte the
// code page does not define becomes U+FFFD and decoding goes on after it.
bool decodeIconv(const QByteArray& name, QByteArrayView bytes, QString& out)
{
    iconv_t cd = iconv_open("UTF-8", name.constData());
    if (cd == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)))
        return false;
    static const QByteArray kReplacement = QByteArrayLiteral("\xEF\xBF\xBD");
    QByteArray utf8;
    char buffer[4096];
    // iconv's input is not const but is only read.
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = static_cast<size_t>(bytes.size());
    bool done = false;
    while (!done) {
        char* o = buffer;
        size_t oLeft = sizeof buffer;
        const size_t r = inLeft > 0 ? iconv(cd, &in, &inLeft, &o, &oLeft)
                                    : iconv(cd, nullptr, nullptr, &o, &oLeft);
        const int error = errno;
        utf8.append(buffer, o - buffer);
        if (r != static_cast<size_t>(-1)) {
            done = inLeft == 0 && o == buffer;
            continue;
        }
        if (error == E2BIG)
            continue;
        utf8.append(kReplacement);
        if (error == EILSEQ && inLeft > 0) {
            ++in;
            --inLeft;
        } else {
            done = true; // a sequence cut off at the end, or a failure
        }
    }
    iconv_close(cd);
    out = QString::fromUtf8(utf8);
    return true;
}

} // namespace

unsigned CodePageFromCharset(const QString& text)
{
    for (const CharsetName& c : kCharsets)
        if (ContainsNoCase(text, c.pattern))
            return c.codePage;
    return 0;
}

bool CodePageToString(unsigned codePage, QByteArrayView bytes, QString& out)
{
    bytes = untilNul(bytes);
    if (codePage == 0 || codePage == kAnsi) {
        out = Windows1252Codec::decode(bytes);
        return true;
    }
    if (codePage != kUtf8) {
        const QByteArray name = iconvName(codePage);
        QString decoded;
        if (!name.isEmpty() && decodeIconv(name, bytes, decoded)) {
            out = decoded;
            return true;
        }
    }
    out = decodeUtf8(bytes);
    return true;
}

bool Utf8ToString(QByteArrayView bytes, QString& out)
{
    out = decodeUtf8(untilNul(bytes));
    return true;
}

QString ToUtf8String(const QString& text)
{
    return Windows1252Codec::decode(text.toUtf8());
}
