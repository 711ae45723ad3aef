/*
 * Checks the conversion of international domain names to their ASCII form at two levels.
 * PunycodeEncode turns code points into Punycode and is compared with the samples of RFC 3492,
 * including its limits on buffer size and counter. EncodeIdnDomain splits a name at the dots, maps
 * and encodes the labels that need it and adds "xn--"; it is checked by fixed cases and then
 * against the idn2 tool on generated names. The last test needs that tool installed.
 */
#include "foundation/IdnEncoding.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct Vector
{
    QString name;
    std::vector<char32_t> points;
    QByteArray punycode;
};

// Reads lines of three tab-separated fields: name, code points in hexadecimal with spaces between
// them, and the expected Punycode. Other lines are skipped and a missing file gives an empty list,
// so the caller checks the number of samples to notice lost ones.
std::vector<Vector> rfc3492Samples()
{
    std::vector<Vector> out;
    QFile file(QStringLiteral(KESTRAVA_TEST_DATA "/text/punycode-rfc3492.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() != 3)
            continue;
        Vector v{f[0], {}, f[2].toLatin1()};
        for (const QString& hex : f[1].split(QLatin1Char(' '), Qt::SkipEmptyParts))
            v.points.push_back(static_cast<char32_t>(hex.toUInt(nullptr, 16)));
        out.push_back(v);
    }
    return out;
}

QByteArray encode(const std::vector<char32_t>& points, const unsigned char* flags,
                  std::size_t capacity, PunycodeStatus* status)
{
    std::vector<char> buffer(capacity + 1, '#');
    // The length goes in as the capacity and comes back as the number of characters written.
    std::size_t length = capacity;
    *status = PunycodeEncode(points.size(), points.data(), flags, &length, buffer.data());
    // The length has to bound the copy, because the buffer is filled with "#" and not with zeros.
    return *status == PunycodeStatus::Success
               ? QByteArray(buffer.data(), static_cast<qsizetype>(length))
               : QByteArray();
}

TEST(IdnEncoding, EncodesTheSamplesOfRfc3492)
{
    const std::vector<Vector> samples = rfc3492Samples();
    ASSERT_EQ(samples.size(), 19u);
    for (const Vector& v : samples) {
        SCOPED_TRACE(v.name.toStdString());
        PunycodeStatus status;
        const QByteArray out = encode(v.points, nullptr, 512, &status);
        ASSERT_EQ(status, PunycodeStatus::Success);
        // The RFC writes some digits in upper case through its case flags;
        // without flags the digits are lower case and basic code points
        // keep their case.
        EXPECT_EQ(out.toLower(), v.punycode.toLower());
        // Everything up to the last hyphen is the basic code points, copied with their case. Where
        // there is no hyphen the index is -1, both sides are empty and the check passes.
        const qsizetype delimiter = v.punycode.lastIndexOf('-');
        EXPECT_EQ(out.left(delimiter + 1), v.punycode.left(delimiter + 1));

        // The capacity is checked before every character written.
        const auto exact = static_cast<std::size_t>(v.punycode.size());
        // A buffer of exactly the needed size must do, and one character less must be reported
        // instead of overrun.
        EXPECT_EQ(encode(v.points, nullptr, exact, &status).toLower(), v.punycode.toLower());
        encode(v.points, nullptr, exact - 1, &status);
        EXPECT_EQ(status, PunycodeStatus::BigOutput);
    }
}

TEST(IdnEncoding, CaseFlagsChooseTheCaseOfBasicPointsAndLastDigits)
{
    // Flags of 0 force lower case and flags of 1 upper case, while no flags at all keep the case
    // of the input, hence three spellings of one word. For the u-umlaut, which has no place among
    // the basic letters, the flag raises the last digit of its code, so "kva" becomes "kvA".
    const std::vector<char32_t> bucher{U'B', U'\u00FC', U'c', U'h', U'E', U'r'};
    PunycodeStatus status;
    const unsigned char clear[6] = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(encode(bucher, clear, 64, &status), QByteArray("bcher-kva"));
    const unsigned char set[6] = {1, 1, 0, 1, 0, 0};
    EXPECT_EQ(encode(bucher, set, 64, &status), QByteArray("BcHer-kvA"));
    EXPECT_EQ(encode(bucher, nullptr, 64, &status), QByteArray("BchEr-kva"));
}

TEST(IdnEncoding, ReportsOverflowOfTheDeltaCounter)
{
    // The step from 0x80 to 0x10FFFF is multiplied by the 5001 code points handled so far plus
    // one: 1113983 * 5001 is about 5.57 billion, more than 32 bits hold. The capacity of 10000 has
    // room for the 5000 letters, so a full buffer cannot be reported first.
    std::vector<char32_t> points(5000, U'a');
    points.push_back(U'\U0010FFFF');
    PunycodeStatus status;
    encode(points, nullptr, 10000, &status);
    EXPECT_EQ(status, PunycodeStatus::Overflow);
}

TEST(IdnEncoding, EncodesDomainsLabelByLabel)
{
    struct Case
    {
        QString name;
        QString ascii;
        bool encoded;
    };
    const QString tooLong =
        QString(300, QLatin1Char('a')) + QStringLiteral("\u00FC") + QString(300, QLatin1Char('b'));
    const Case cases[] = {
        {QStringLiteral("b\u00FCcher.example"), QStringLiteral("xn--bcher-kva.example"), true},
        {QStringLiteral("B\u00FCcher.Example"), QStringLiteral("xn--bcher-kva.Example"), true},
        // Upper case and decomposed forms reach the same registered name.
        {QStringLiteral("B\u00DCCHER.de"), QStringLiteral("xn--bcher-kva.de"), true},
        {QStringLiteral("bu\u0308cher.de"), QStringLiteral("xn--bcher-kva.de"), true},
        // No basic code points: no delimiter.
        {QStringLiteral("\u00FC.com"), QStringLiteral("xn--tda.com"), true},
        // A character outside the BMP is one code point.
        {QStringLiteral("\U0001F600.com"), QStringLiteral("xn--e28h.com"), true},
        {QStringLiteral("\u4F8B\u3048.\u30C6\u30B9\u30C8"),
         QStringLiteral("xn--r8jz45g.xn--zckzah"), true},
        // Mapping can leave only ASCII (the Kelvin sign becomes "k").
        {QStringLiteral("\u212Aelvin.org"), QStringLiteral("kelvin.org"), true},
        // ASCII names keep their case; empty labels go.
        {QStringLiteral("Example.COM"), QStringLiteral("Example.COM"), false},
        {QStringLiteral(".a..b."), QStringLiteral("a.b"), false},
        {QStringLiteral("..."), QString(), false},
        {QString(), QString(), false},
        // A label that cannot be encoded stays as typed.
        {tooLong + QStringLiteral(".de"), tooLong + QStringLiteral(".de"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.left(40).toStdString());
        // An old text in the output shows that it is replaced in every case, also when the
        // function returns false.
        QString out = QStringLiteral("previous");
        EXPECT_EQ(EncodeIdnDomain(c.name, out), c.encoded);
        EXPECT_EQ(out, c.ascii);
    }

    QString label;
    EXPECT_FALSE(EncodeIdnLabel(QStringLiteral("Plain"), label));
    EXPECT_EQ(label, QStringLiteral("Plain"));
}

// Random names over letters that the IDNA2008 mapping only lower-cases and
// composes, compared with the system's idn2 tool.
QStringList generatedNames(int count)
{
    static const QString kLower = QStringLiteral(
        "abcdefghijklmnopqrstuvwxyz0123456789"
        "\u00E4\u00F6\u00FC\u00DF\u00E9\u00E8\u00F1\u00E7\u00F8\u00E5\u0142\u015B\u017E\u010D"
        "\u0159\u011B\u016F\u0131\u0153"
        "\u0430\u0431\u0432\u0433\u0434\u0436\u0438\u043A\u043B\u043C\u044F\u0451"
        "\u03B1\u03B2\u03B3\u03B4\u03BB\u03C0\u03C9"
        "\u4E2D\u6587\u57DF\u540D\u65E5\u672C\u8A9E\uD55C\uAD6D\uC5B4\u3042\u304B\u30AB");
    static const QString kUpper =
        QStringLiteral("ABCXYZ\u00C4\u00D6\u00DC\u00C9\u00D1\u0410\u0411\u0416\u042F\u0401");
    // The fixed seed gives the same names on each run, so a failure can be repeated. Taking
    // remainders of the raw numbers keeps that true across standard libraries, whose distributions
    // may differ.
    std::mt19937 random(20261216);
    auto pick = [&random](const QString& from) {
        // One QChar is a whole letter here only because both lists stay within the BMP; a
        // character beyond it would be picked as half a surrogate pair.
        return from[static_cast<qsizetype>(random() % static_cast<unsigned>(from.size()))];
    };
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QStringList labels;
        const int labelCount = 1 + static_cast<int>(random() % 3);
        for (int l = 0; l < labelCount; ++l) {
            QString label;
            const int length = 1 + static_cast<int>(random() % 12);
            for (int k = 0; k < length; ++k) {
                // Of ten values one gives a capital, one a decomposed umlaut and eight a letter
                // from the large list, so mapping and composing are both exercised often.
                const unsigned kind = random() % 10;
                if (kind == 0)
                    label += pick(kUpper);
                else if (kind == 1)
                    label += QStringLiteral("u\u0308"); // decomposed u-umlaut
                else
                    label += pick(kLower);
            }
            // An all-ASCII label keeps its case here, so keep those lower case.
            bool ascii = true;
            for (QChar c : label)
                ascii = ascii && c.unicode() < 0x80;
            labels << (ascii ? label.toLower() : label);
        }
        // The fixed last label gives each name at least two labels.
        labels << QStringLiteral("example");
        names << labels.join(QLatin1Char('.'));
    }
    return names;
}

TEST(IdnEncoding, AgreesWithIdn2OnGeneratedNames)
{
    const QString idn2 = QStandardPaths::findExecutable(QStringLiteral("idn2"));
    ASSERT_FALSE(idn2.isEmpty()) << "the idn2 tool (Debian package idn2) is needed";
    const QStringList names = generatedNames(400);

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tool reads its input in the character set of the locale; under a plain C locale the
    // UTF-8 names would not be understood.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    process.start(idn2, {});
    ASSERT_TRUE(process.waitForStarted(10000));
    process.write(names.join(QLatin1Char('\n')).toUtf8() + '\n');
    // Closing the channel signals the end of input. Without it the tool would go on waiting for
    // names and the wait below would run into its time-out.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QStringList expected = QString::fromUtf8(process.readAllStandardOutput())
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Results are paired with names by line number, so a single missing line would shift the rest;
    // the counts must agree before comparing.
    ASSERT_EQ(expected.size(), names.size());

    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        QString out;
        EncodeIdnDomain(names[i], out);
        EXPECT_EQ(out, expected[i]);
    }
}

} // namespace
