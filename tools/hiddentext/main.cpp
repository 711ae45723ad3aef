// Writes src/foundation/HiddenTextBlocks.cpp: every built-in hidden text
// padded with "~" to its block size and enciphered with the shared key.
//
//   kestrava_hiddentext <path of HiddenTextBlocks.cpp>
//
// Run it once after changing a text below and commit the written file; the
// program itself only ever deciphers the blocks.

#include "foundation/CBlowfish.h"
#include "foundation/HiddenText.h"
#include "platform/Windows1252Codec.h"

#include <QFile>
#include <QString>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

// Eight ASCII characters, shared by every hidden text.
constexpr char kKey[] = "Kv7#rQ2m";

// One hidden text. The function name serves twice: as the name of the generated accessor and,
// after "k_", as the name of its array.
struct Entry
{
    const char* function;
    // Counted in characters before enciphering, which equals bytes in a single-byte code page.
    // Blowfish works on 8 bytes at a time, so keep it a multiple of 8 and at least as long as the
    // text.
    qsizetype blockSize;
    const char16_t* plain;
};

// The order here is the order of the arrays and accessors in the written file.
const std::vector<Entry>& entries()
{
    static const std::vector<Entry> table = {
        {"productTitle", 32, u"Kestrava"},
        {"siteAddressText", 32, u"https://kestrava.example/"},
        {"siteAddressMiddle", 16, u"site.php"},
        {"siteAddressSuffix", 16, u"?"},
        {"versionCode", 8, u"KV1"},
        {"registryKeyText", 24, u"Brevalo Technologies"},
        {"aboutFormat", 64, u"Built for %s with C++ and Qt."},
        {"aboutArgument", 16, u"Linux desktops"},
        {"aboutText", 152,
         u"Kestrava keeps your domain names in projects, looks them up through whois, "
         u"RDAP and DNS, and tells you when their registration data changes."},
        {"dataFolderName", 24, u"Projects"},
        {"apiProfileKey", 40, u"Rq8#vT2kLm9!pZ4xWc7@nB5s"},
        {"bannerText", 24, u"Build {BUILDDATE}"},
    };
    return table;
}

QString hexBytes(const QByteArray& bytes)
{
    QString out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Starts a new line before every eighth byte, the first included, so a 16-byte block fills
        // two lines.
        out += (i % 8 == 0) ? QStringLiteral("\n    ") : QStringLiteral(" ");
        // The cast keeps bytes from 0x80 upwards positive where char is signed. Two digits with a
        // leading zero turn the value 10 into "0x0a,".
        out += QStringLiteral("0x%1,").arg(uint{static_cast<unsigned char>(bytes[i])}, 2, 16,
                                           QLatin1Char('0'));
    }
    return out;
}

// Returns the array definition alone; main() puts the matching accessor together.
QString arrayAndAccessor(const char* function, const QByteArray& bytes)
{
    const QString name = QString::fromLatin1(function);
    return QStringLiteral("const unsigned char k_%1[%2] = {%3\n};\n\n")
        .arg(name)
        .arg(bytes.size())
        .arg(hexBytes(bytes));
}

// Fills the block and returns true only if deciphering it gives the plain text again.
bool enciphered(const CBlowfish& cipher, const Entry& e, QByteArray& block)
{
    QString text = QString::fromUtf16(e.plain);
    // The fill character is stripped after deciphering, so one inside the text would be lost. Each
    // character must also fit into one byte, or the block size would no longer hold.
    if (text.contains(QChar(kHiddenTextFill)) || !Windows1252Codec::canEncode(text)) {
        std::fprintf(stderr, "%s: the text holds \"~\" or is not single-byte\n", e.function);
        return false;
    }
    // "KV1" in a block of 8 gains five fill characters.
    PadString(e.blockSize, text, QChar(kHiddenTextFill));
    // Padding cannot shorten a text, so a wrong size here means that it was too long.
    if (text.size() != e.blockSize) {
        std::fprintf(stderr, "%s: the text is longer than its block\n", e.function);
        return false;
    }
    block = cipher.EncryptString(text);
    const QString back =
        Windows1252Codec::decode(cipher.DecryptEcb(block)).remove(QChar(kHiddenTextFill));
    return back == QString::fromUtf16(e.plain);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: kestrava_hiddentext <HiddenTextBlocks.cpp>\n", stderr);
        // Wrong usage ends with 2, and a bad text or a failed write with 1.
        return 2;
    }
    const QByteArray key(kKey);
    const CBlowfish cipher(key);

    QString arrays = arrayAndAccessor("key", key);
    QString accessors =
        QStringLiteral("QByteArrayView key()\n{\n    return {k_key, %1};\n}\n").arg(key.size());
    for (const Entry& e : entries()) {
        QByteArray block;
        // All texts are enciphered before the file is opened, so a bad entry leaves the existing
        // file as it was.
        if (!enciphered(cipher, e, block))
            return 1;
        arrays += arrayAndAccessor(e.function, block);
        accessors += QStringLiteral("\nQByteArrayView %1()\n{\n    return {k_%1, %2};\n}\n")
                         .arg(QString::fromLatin1(e.function))
                         .arg(block.size());
    }

    QFile file(QString::fromLocal8Bit(argv[1]));
    // From here on the old content is gone, and the file is written anew as a whole.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    out << "// Written by tools/hiddentext; regenerate instead of editing.\n"
        << "// clang-format off\n\n"
        << "#include \"foundation/HiddenTextBlocks.h\"\n\n"
        << "namespace {\n\n"
        << arrays << "} // namespace\n\n"
        << "namespace HiddenTextBlocks {\n\n"
        << accessors << "\n} // namespace HiddenTextBlocks\n// clang-format on\n";
    return out.status() == QTextStream::Ok && file.flush() ? 0 : 1;
}
