/*
 * Turns domain names into ASCII label by label. A name is split at its dots, and a label with
 * other characters is lower-cased, brought to NFC and handed to the Punycode encoder, which writes
 * the ASCII characters first and then each remaining one as a variable-length number giving its
 * value and place. The functions share only constants and pass results back through their
 * arguments; a label that can't be encoded doesn't stop the rest of the name.
 */
#include "foundation/IdnEncoding.h"

#include <QStringList>

#include <limits>
#include <vector>

namespace {

// RFC 3492 section 5.
constexpr std::uint32_t kBase = 36;
constexpr std::uint32_t kTMin = 1;
constexpr std::uint32_t kTMax = 26;
constexpr std::uint32_t kSkew = 38;
constexpr std::uint32_t kDamp = 700;
constexpr std::uint32_t kInitialBias = 72;
constexpr std::uint32_t kInitialN = 128;
constexpr char kDelimiter = '-';
constexpr std::uint32_t kMaxInt = std::numeric_limits<std::uint32_t>::max();

// The capacity for one encoded label; far above the 63 octets DNS allows.
constexpr std::size_t kLabelCapacity = 512;

const QString kAcePrefix = QStringLiteral("xn--");

bool isBasic(char32_t c)
{
    return c < 0x80;
}

// 0..25 are a..z (A..Z when flagged), 26..35 are 0..9.
char encodeDigit(std::uint32_t d, bool upper)
{
    if (d < 26)
        return static_cast<char>((upper ? 'A' : 'a') + d);
    return static_cast<char>('0' + (d - 26));
}

// A basic code point in the case its flag asks for.
char encodeBasic(char32_t c, bool upper)
{
    if (upper && c >= U'a' && c <= U'z')
        return static_cast<char>(c - U'a' + U'A');
    if (!upper && c >= U'A' && c <= U'Z')
        return static_cast<char>(c - U'A' + U'a');
    return static_cast<char>(c);
}

bool isAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

// Gives the bias for the next number from the size of the one just written; numPoints must not be
// 0. With delta 745, 6 points and firstTime set, 745 / 700 leaves 1, which is below the loop's
// limit of 455, and 36 * 1 / (1 + 38) gives bias 0.
std::uint32_t PunycodeAdapt(std::uint32_t delta, std::uint32_t numPoints, bool firstTime)
{
    delta = firstTime ? delta / kDamp : delta / 2;
    delta += delta / numPoints;
    std::uint32_t k = 0;
    while (delta > ((kBase - kTMin) * kTMax) / 2) {
        delta /= kBase - kTMin;
        k += kBase;
    }
    return k + (kBase - kTMin + 1) * delta / (delta + kSkew);
}

PunycodeStatus PunycodeEncode(std::size_t inputLength, const char32_t* input,
                              const unsigned char* caseFlags, std::size_t* outputLength,
                              char* output)
{
    const std::size_t capacity = *outputLength;
    std::size_t out = 0;
    for (std::size_t j = 0; j < inputLength; ++j) {
        if (!isBasic(input[j]))
            continue;
        // Two places: this character and the delimiter that may follow.
        if (capacity - out < 2)
            return PunycodeStatus::BigOutput;
        output[out++] =
            caseFlags ? encodeBasic(input[j], caseFlags[j] != 0) : static_cast<char>(input[j]);
    }
    // The counts below are 32-bit, as in the reference code.
    if (out > kMaxInt || inputLength > kMaxInt)
        return PunycodeStatus::Overflow;
    const auto b = static_cast<std::uint32_t>(out);
    std::uint32_t h = b;
    // The loop above kept one place free, so the delimiter needs no capacity test. Input without
    // ASCII characters gets no delimiter.
    if (b > 0)
        output[out++] = kDelimiter;

    std::uint32_t n = kInitialN;
    std::uint32_t delta = 0;
    std::uint32_t bias = kInitialBias;
    // Each round handles all occurrences of one code point, the lowest not yet written; h counts
    // the points written so far.
    while (h < inputLength) {
        std::uint32_t m = kMaxInt;
        for (std::size_t j = 0; j < inputLength; ++j)
            if (input[j] >= n && input[j] < m)
                m = input[j];
        // Dividing first shows whether the product on the next line would wrap, before it is
        // computed.
        if (m - n > (kMaxInt - delta) / (h + 1))
            return PunycodeStatus::Overflow;
        delta += (m - n) * (h + 1);
        n = m;
        for (std::size_t j = 0; j < inputLength; ++j) {
            // A point below n is already in the output, so passing it moves the insert position on
            // by one; reaching 0 means the counter wrapped.
            if (input[j] < n && ++delta == 0)
                return PunycodeStatus::Overflow;
            if (input[j] != n)
                continue;
            // For "bücher", delta is (252 - 128) * 6 = 744, plus 1 for the b before the ü. 745
            // gives 1 + 744 % 35 = 10, a 'k', and leaves 21, which gives 'v' and leaves 0, the
            // closing 'a': "bcher-kva".
            std::uint32_t q = delta;
            for (std::uint32_t k = kBase;; k += kBase) {
                // This test also covers the digit written after the break, as the loop is left
                // with that place still free.
                if (out >= capacity)
                    return PunycodeStatus::BigOutput;
                const std::uint32_t t = k <= bias ? kTMin : k >= bias + kTMax ? kTMax : k - bias;
                if (q < t)
                    break;
                output[out++] = encodeDigit(t + (q - t) % (kBase - t), false);
                q = (q - t) / (kBase - t);
            }
            output[out++] = encodeDigit(q, caseFlags && caseFlags[j] != 0);
            bias = PunycodeAdapt(delta, h + 1, h == b);
            delta = 0;
            ++h;
        }
        ++delta;
        ++n;
    }
    *outputLength = out;
    return PunycodeStatus::Success;
}

bool EncodeIdnLabel(const QString& label, QString& output)
{
    if (isAscii(label)) {
        output = label;
        return false;
    }
    // The registries hold the lower-case NFC form: "BÜCHER" and "bu\u0308cher"
    // must reach the same name as "bücher".
    const QString mapped = label.toLower().normalized(QString::NormalizationForm_C);
    // Mapping alone can reach ASCII: the Kelvin sign U+212A becomes "k". No prefix is needed then,
    // but the result is still true because the typed label was not ASCII.
    if (isAscii(mapped)) {
        output = mapped;
        return true;
    }
    const QList<uint> points = mapped.toUcs4();
    const std::vector<char32_t> input(points.begin(), points.end());
    const std::vector<unsigned char> flags(input.size(), 0);
    std::vector<char> encoded(kLabelCapacity);
    std::size_t length = encoded.size();
    if (PunycodeEncode(input.size(), input.data(), flags.data(), &length, encoded.data()) !=
        PunycodeStatus::Success) {
        output = label;
        return true;
    }
    output = kAcePrefix + QString::fromLatin1(encoded.data(), static_cast<qsizetype>(length));
    return true;
}

bool EncodeIdnDomain(const QString& name, QString& output)
{
    const QStringList labels = name.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    QStringList encoded;
    encoded.reserve(labels.size());
    bool any = false;
    for (const QString& label : labels) {
        QString ascii;
        // The call stands first so that it runs for each label; after any ||, a label following an
        // encoded one would be skipped and joined as empty.
        any = EncodeIdnLabel(label, ascii) || any;
        encoded.append(ascii);
    }
    output = encoded.join(QLatin1Char('.'));
    return any;
}
