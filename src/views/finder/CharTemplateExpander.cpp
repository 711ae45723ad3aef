/*
 * Counts and generates the names of a template by treating its placeholders as the digits of a
 * counter, each with its own alphabet as number base. slotsOf() finds the placeholders for both
 * CountNames() and Expand(), so the count and the names follow the same reading of the template.
 * RefusalText() turns a count above kMaxNames into a message, while Expand() keeps to that limit
 * on its own as well.
 */
#include "views/finder/CharTemplateExpander.h"

#include <QLocale>

#include <algorithm>
#include <vector>

namespace {

constexpr char16_t kAny[] = u"0123456789abcdefghijklmnopqrstuvwxyz";
constexpr char16_t kDigits[] = u"0123456789";
constexpr char16_t kLetters[] = u"abcdefghijklmnopqrstuvwxyz";
constexpr char16_t kVowels[] = u"aeiou";
constexpr char16_t kConsonants[] = u"bcdfghjklmnpqrstvwxyz";

struct Slot
{
    qsizetype position;
    QStringView alphabet;
    // Index of the current character in the alphabet, from 0 to its size minus one.
    qsizetype value = 0;
};

std::vector<Slot> slotsOf(const QString& text)
{
    std::vector<Slot> slots;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QStringView alphabet = CharTemplateExpander::Alphabet(text.at(i));
        if (!alphabet.isEmpty())
            slots.push_back({i, alphabet});
    }
    return slots;
}

} // namespace

// The views end before the arrays' closing null character, so "?" has 36 characters and "#" has
// 10.
QStringView CharTemplateExpander::Alphabet(QChar placeholder)
{
    switch (placeholder.unicode()) {
    case u'?':
        return kAny;
    case u'#':
        return kDigits;
    case u'&':
        return kLetters;
    case u'^':
        return kVowels;
    case u'%':
        return kConsonants;
    default:
        return {};
    }
}

std::optional<std::uint64_t> CharTemplateExpander::CountNames(const QString& templateText)
{
    std::uint64_t total = 1;
    for (const Slot& slot : slotsOf(templateText)) {
        const auto size = std::uint64_t(slot.alphabet.size());
        // Dividing first finds the overflow before the product can wrap. The size is never zero,
        // because slotsOf() keeps only characters with an alphabet. "a#?" gives 10 * 36 = 360.
        if (total > UINT64_MAX / size)
            return std::nullopt;
        total *= size;
    }
    return total;
}

QString CharTemplateExpander::RefusalText(const QString& templateText)
{
    const std::optional<std::uint64_t> total = CountNames(templateText);
    if (total && *total <= kMaxNames)
        return {};
    const QLocale english(QLocale::English);
    const QString count = total ? english.toString(qulonglong(*total))
                                : QStringLiteral("more than 18,446,744,073,709,551,615");
    return QStringLiteral("This template gives %1 names; at most %2 can be generated at once.\r\n"
                          "Please use fewer placeholder characters.")
        .arg(count, english.toString(qulonglong(kMaxNames)));
}

std::uint64_t CharTemplateExpander::Expand(const QString& templateText,
                                           const std::atomic<bool>& abort,
                                           const std::function<void(std::uint64_t)>& progress,
                                           QStringList& names)
{
    std::vector<Slot> slots = slotsOf(templateText);
    // The name is built in a plain buffer; each kept name is one copy of it.
    std::vector<QChar> name(templateText.begin(), templateText.end());
    // The first name has each placeholder at its first character: "a#&" starts as "a0a".
    for (Slot& slot : slots)
        name[size_t(slot.position)] = slot.alphabet.at(0);

    // Room is reserved once for the whole run, capped at kMaxNames. A count beyond 64 bits
    // reserves nothing, and the list grows as it fills.
    if (const std::optional<std::uint64_t> total = CountNames(templateText))
        names.reserve(names.size() + qsizetype(std::min(*total, kMaxNames)));
    std::uint64_t added = 0;
    while (!abort.load(std::memory_order_relaxed) && added < kMaxNames) {
        names.append(QString(name.data(), qsizetype(name.size())));
        ++added;
        if (progress && added % kReportEvery == 0)
            progress(added);
        // Next value: the rightmost placeholder turns fastest, like an odometer.
        auto slot = slots.rbegin();
        for (; slot != slots.rend(); ++slot) {
            if (++slot->value < slot->alphabet.size()) {
                name[size_t(slot->position)] = slot->alphabet.at(slot->value);
                break;
            }
            // This placeholder is used up: it returns to its first character and the next one to
            // the left moves on. With "#&", "0z" is followed by "1a".
            slot->value = 0;
            name[size_t(slot->position)] = slot->alphabet.at(0);
        }
        // The carry ran past the leftmost placeholder. A template without placeholders comes here
        // after its single name.
        if (slot == slots.rend())
            break; // every value was given
    }
    return added;
}
