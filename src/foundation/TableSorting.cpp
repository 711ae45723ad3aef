#include "foundation/TableSorting.h"

#include "foundation/CGenericDataRow.h"
#include "foundation/CSortableObArray.h"
#include "foundation/ShellSortOrder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>

namespace {

const CGenericData* cellOf(const CGenericDataRow& row, long long column)
{
    if (column < 0 || column > std::numeric_limits<int>::max())
        return nullptr;
    return row.cellAt(static_cast<int>(column));
}

} // namespace

int CompareCells(const CGenericDataRow& a, const CGenericDataRow& b, long long column)
{
    const CGenericData* cellA = cellOf(a, column);
    const CGenericData* cellB = cellOf(b, column);
    if (cellA && cellB)
        return cellB->Compare(cellA->value(), false);
    if (cellB)
        return 1;
    if (cellA)
        return -1;
    return 0;
}

int CompareCellsReversed(const CGenericDataRow& a, const CGenericDataRow& b, long long column)
{
    return -CompareCells(a, b, column);
}

namespace {

enum class KeyKind
{
    None,
    Number,
    Date,
    Text
};

// What CompareCells needs of one cell, gathered once per sort.
struct SortKey
{
    double number;
    QStringView text;
    quint32 index;
    quint8 presence; // 0 no cell, 1 an empty cell, 2 a value
};

std::optional<KeyKind> kindOf(VARTYPE vt)
{
    switch (vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
        return KeyKind::Number;
    case VT_DATE:
        return KeyKind::Date;
    case VT_BSTR:
        return KeyKind::Text;
    default:
        return std::nullopt;
    }
}

// A code unit as QChar::toCaseFolded gives it, without the call for ASCII.
QChar foldedUnit(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return QChar(u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u + 32) : u);
    return c.toCaseFolded();
}

template <typename T> int threeWay(T a, T b)
{
    return a > b ? 1 : (a == b ? 0 : -1);
}

// CompareCells(a, b) on keys: b's cell against a's value.
int compareKeys(const SortKey& a, const SortKey& b, KeyKind kind, bool foldedTexts)
{
    if (a.presence && b.presence) {
        const bool aEmpty = a.presence == 1;
        const bool bEmpty = b.presence == 1;
        if (aEmpty != bEmpty)
            return bEmpty ? -1 : 1;
        if (bEmpty)
            return 0;
        switch (kind) {
        case KeyKind::Number:
            return threeWay(b.number, a.number);
        case KeyKind::Date:
            return threeWay(a.number, b.number);
        case KeyKind::Text: {
            // Texts already folded compare by code unit, as the case-blind
            // comparison compares their folded units.
            const int c =
                a.text.compare(b.text, foldedTexts ? Qt::CaseSensitive : Qt::CaseInsensitive);
            return (c > 0) - (c < 0);
        }
        case KeyKind::None:
            return 0;
        }
    }
    if (b.presence)
        return 1;
    if (a.presence)
        return -1;
    return 0;
}

// Columns of few values (flags, days, a status) leave most rows tied; their
// ranks are found from the distinct values alone, each row being looked up
// in a small open table instead of sorted with all the others.
constexpr size_t kFewKeys = 65536;

size_t fewKeyLimit(size_t rows)
{
    return std::min(kFewKeys, rows / 4);
}

// The rank of each entry in the order `before` gives the keys, equal keys
// (`same`, hashed alike by `hash`) sharing a rank; nothing once more than
// `limit` keys differ.
template <typename Entry, typename Hash, typename Same, typename Before>
std::optional<std::vector<quint32>> fewKeyRanks(const std::vector<Entry>& entries, size_t limit,
                                                Hash hash, Same same, Before before)
{
    constexpr quint32 kFree = std::numeric_limits<quint32>::max();
    int shift = 64 - 4;
    while ((size_t{1} << (64 - shift)) < 2 * limit)
        --shift;
    const size_t mask = (size_t{1} << (64 - shift)) - 1;
    std::vector<quint32> slotIds(mask + 1, kFree);
    std::vector<const Entry*> distinct;
    std::vector<quint32> ids;
    ids.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        size_t slot = static_cast<size_t>((hash(entry) * 0x9E3779B97F4A7C15ull) >> shift);
        for (;; slot = (slot + 1) & mask) {
            quint32& id = slotIds[slot];
            if (id == kFree) {
                if (distinct.size() == limit)
                    return std::nullopt;
                id = static_cast<quint32>(distinct.size());
                distinct.push_back(&entry);
                break;
            }
            if (same(*distinct[id], entry))
                break;
        }
        ids.push_back(slotIds[slot]);
    }
    std::vector<quint32> byKey(distinct.size());
    std::iota(byKey.begin(), byKey.end(), quint32{0});
    std::sort(byKey.begin(), byKey.end(),
              [&](quint32 a, quint32 b) { return before(*distinct[a], *distinct[b]); });
    std::vector<quint32> rankOfId(distinct.size());
    for (size_t rank = 0; rank < byKey.size(); ++rank)
        rankOfId[byKey[rank]] = static_cast<quint32>(rank);
    for (quint32& id : ids)
        id = rankOfId[id];
    return ids;
}

// The shell sort's order from entries sorted by their keys, `same` telling
// equal neighbours. Whether any tie is seen as the indexes are taken: a
// large column is read once more only when one does.
template <typename Entry, typename Same>
std::vector<quint32> orderOfSorted(const std::vector<Entry>& entries, Same same)
{
    std::vector<quint32> ascending;
    ascending.reserve(entries.size());
    bool tie = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        ascending.push_back(entries[i].index);
        tie = tie || (i > 0 && same(entries[i - 1], entries[i]));
    }
    if (!tie)
        return ascending;
    return ShellSortOrderFromAscending(ascending,
                                       [&](size_t i) { return same(entries[i - 1], entries[i]); });
}

// A folded text as the name sort compares it: its first sixteen code units
// packed so that most comparisons end without reading the text, which lies
// elsewhere in memory for every row.
struct TextEntry
{
    std::array<quint64, 4> prefix;
    QStringView text;
    quint32 index;
    quint8 group; // 0 a value, 1 an empty cell, 2 no cell
};

// Word by word: a library call to compare the 32 bytes would cost more than
// the comparison itself, and a sort makes millions.
int comparePrefixes(const std::array<quint64, 4>& a, const std::array<quint64, 4>& b)
{
    for (size_t k = 0; k < a.size(); ++k) {
        if (a[k] != b[k])
            return a[k] < b[k] ? -1 : 1;
    }
    return 0;
}

bool sameEntry(const TextEntry& a, const TextEntry& b)
{
    if (a.group != b.group)
        return false;
    // Unequal neighbours mostly differ in their prefixes already.
    return a.group != 0 || (comparePrefixes(a.prefix, b.prefix) == 0 && a.text == b.text);
}

std::array<quint64, 4> prefixOf(QStringView text)
{
    std::array<quint64, 4> prefix{};
    qsizetype at = 0;
    for (quint64& word : prefix) {
        for (int i = 0; i < 4; ++i, ++at)
            word = (word << 16) | (at < text.size() ? text[at].unicode() : 0u);
    }
    return prefix;
}

// compareKeys on folded texts orders values by code unit, then empty cells,
// then missing ones; the flag clear reverses it all.
int compareEntries(const TextEntry& a, const TextEntry& b)
{
    if (a.group != b.group)
        return a.group < b.group ? -1 : 1;
    if (a.group != 0)
        return 0;
    if (const int c = comparePrefixes(a.prefix, b.prefix))
        return c;
    return a.text.compare(b.text, Qt::CaseSensitive);
}

// The code unit at `depth` (below sixteen) of an entry's packed prefix; 0
// past the end of its text.
quint32 unitAt(const TextEntry& entry, size_t depth)
{
    return static_cast<quint32>(entry.prefix[depth / 4] >> (16 * (3 - depth % 4))) & 0xFFFF;
}

// Entries that share their first `depth` units are laid out by the next one
// and each such group is split again, until the groups are small enough to
// sort by comparison in the processor's cache: comparing a large part would
// read it from memory some twenty times over, laying it out reads it twice a
// step. Units compare as the texts do, an ended text's zeros coming first,
// so the order is the one `before` gives; units beyond the packed prefix, or
// a group whose units differ beyond their low byte, are left to `before`.
//
// The group lies at `first`; `other` is the same place in the other of two
// arrays of entries, and each step lays the group out into the other one.
// `home` says whether `first` is in the array the entries must end in.
template <typename Before>
void sortByUnits(TextEntry* first, TextEntry* last, TextEntry* other, bool home, size_t depth,
                 bool ascending, const Before& before)
{
    constexpr size_t kSortedByComparison = 512;
    constexpr size_t kPackedUnits = 16;
    constexpr size_t kBytes = 256;
    while (static_cast<size_t>(last - first) > kSortedByComparison && depth < kPackedUnits) {
        quint32 low = 0xFFFF;
        quint32 high = 0;
        std::array<size_t, kBytes> counts{};
        for (const TextEntry* entry = first; entry != last; ++entry) {
            const quint32 unit = unitAt(*entry, depth);
            low = std::min(low, unit);
            high = std::max(high, unit);
            ++counts[unit & 0xFF];
        }
        if (low == high) {
            ++depth;
            continue;
        }
        if (low >> 8 != high >> 8)
            break;
        std::array<size_t, kBytes> ends;
        size_t at = 0;
        for (size_t k = 0; k < kBytes; ++k) {
            const size_t byte = ascending ? k : kBytes - 1 - k;
            at += counts[byte];
            ends[byte] = at;
        }
        std::array<size_t, kBytes> next;
        for (size_t byte = 0; byte < kBytes; ++byte)
            next[byte] = ends[byte] - counts[byte];
        for (const TextEntry* entry = first; entry != last; ++entry)
            other[next[unitAt(*entry, depth) & 0xFF]++] = *entry;
        for (size_t byte = 0; byte < kBytes; ++byte) {
            if (counts[byte] > 0) {
                const size_t start = ends[byte] - counts[byte];
                sortByUnits(other + start, other + ends[byte], first + start, !home, depth + 1,
                            ascending, before);
            }
        }
        return;
    }
    std::sort(first, last, before);
    if (!home)
        std::copy(first, last, other);
}

std::vector<quint32> textOrder(const std::vector<SortKey>& keys, bool flag)
{
    // The entries are laid out by their first unit (values, then empty
    // cells, then missing ones, all reversed with the flag clear), and each
    // part is sorted on its own: a part of a large column stays in the
    // processor's cache while it is sorted, where the whole column would not.
    constexpr size_t kParts = 65536 + 2;
    const auto partOf = [flag](const SortKey& key) {
        const size_t part = key.presence != 2 ? 65536 + (2 - key.presence) - 1
                            : key.text.isEmpty() ? 0
                                                 : key.text[0].unicode();
        return flag ? part : kParts - 1 - part;
    };
    std::vector<quint32> starts(kParts + 1, 0);
    for (const SortKey& key : keys)
        ++starts[partOf(key) + 1];
    for (size_t part = 1; part <= kParts; ++part)
        starts[part] += starts[part - 1];
    std::vector<TextEntry> entries(keys.size());
    {
        std::vector<quint32> next(starts.begin(), starts.end() - 1);
        for (const SortKey& key : keys) {
            TextEntry& entry = entries[next[partOf(key)]++];
            entry.index = key.index;
            entry.group = static_cast<quint8>(2 - key.presence);
            entry.text = key.presence == 2 ? key.text : QStringView();
            entry.prefix = prefixOf(entry.text);
        }
    }
    const int sign = flag ? 1 : -1;
    const auto before = [sign](const TextEntry& a, const TextEntry& b) {
        return sign * compareEntries(a, b) < 0;
    };
    const auto hash = [](const TextEntry& entry) {
        const qsizetype size = entry.text.size();
        quint64 h = entry.prefix[0] ^ (entry.prefix[1] * 31) ^ (entry.prefix[2] * 961) ^
                    (entry.prefix[3] * 29791) ^ (quint64(size) << 48) ^ entry.group;
        // Texts alike in their first units mostly differ at their end.
        if (size > 16)
            h ^= (quint64(entry.text[size - 1].unicode()) << 32) ^ entry.text[size - 2].unicode();
        return h;
    };
    if (const std::optional<std::vector<quint32>> ranks =
            fewKeyRanks(entries, fewKeyLimit(entries.size()), hash, sameEntry, before)) {
        std::vector<quint32> rowRanks(entries.size());
        for (size_t at = 0; at < entries.size(); ++at)
            rowRanks[entries[at].index] = (*ranks)[at];
        return ShellSortOrderOfRanks(rowRanks);
    }
    // The parts of empty cells and of missing ones hold equal entries only.
    size_t largest = 0;
    for (size_t part = 0; part < kParts; ++part) {
        if (starts[part] < starts[part + 1] && entries[starts[part]].group == 0)
            largest = std::max<size_t>(largest, starts[part + 1] - starts[part]);
    }
    std::vector<TextEntry> spare(largest);
    for (size_t part = 0; part < kParts; ++part) {
        if (starts[part + 1] - starts[part] > 1 && entries[starts[part]].group == 0)
            sortByUnits(entries.data() + starts[part], entries.data() + starts[part + 1],
                        spare.data(), true, 1, flag, before);
    }
    return orderOfSorted(entries, sameEntry);
}

// A number or date as the sort compares it: compareKeys orders numbers
// from the largest down and dates from the earliest up, then empty cells,
// then missing ones; the flag clear reverses it all.
struct NumberEntry
{
    double value;
    quint32 index;
    quint8 group; // 0 a value, 1 an empty cell, 2 no cell
};

bool entryBefore(const NumberEntry& a, const NumberEntry& b)
{
    if (a.group != b.group)
        return a.group < b.group;
    return a.group == 0 && a.value < b.value;
}

std::vector<quint32> numberOrder(const std::vector<SortKey>& keys, KeyKind kind, bool flag)
{
    const auto entryOf = [kind](const SortKey& key) {
        return NumberEntry{kind == KeyKind::Number ? -key.number : key.number, key.index,
                           static_cast<quint8>(2 - key.presence)};
    };
    const auto hash = [](const NumberEntry& entry) {
        // Adding zero makes -0 the same key as 0, as the comparison has it.
        return std::bit_cast<quint64>(entry.group == 0 ? entry.value + 0.0 : 0.0) ^ entry.group;
    };
    const auto same = [](const NumberEntry& a, const NumberEntry& b) {
        return a.group == b.group && (a.group != 0 || a.value == b.value);
    };
    const auto before = [flag](const NumberEntry& a, const NumberEntry& b) {
        return flag ? entryBefore(a, b) : entryBefore(b, a);
    };
    // Few values are ranked on the keys themselves: a column of entries
    // made first would be one more array written and read.
    if (const std::optional<std::vector<quint32>> ranks = fewKeyRanks(
            keys, fewKeyLimit(keys.size()), [&](const SortKey& key) { return hash(entryOf(key)); },
            [&](const SortKey& a, const SortKey& b) { return same(entryOf(a), entryOf(b)); },
            [&](const SortKey& a, const SortKey& b) { return before(entryOf(a), entryOf(b)); }))
        return ShellSortOrderOfRanks(*ranks);
    std::vector<NumberEntry> entries(keys.size());
    std::transform(keys.begin(), keys.end(), entries.begin(), entryOf);
    if (flag)
        std::sort(entries.begin(), entries.end(), entryBefore);
    else
        std::sort(entries.begin(), entries.end(),
                  [](const NumberEntry& a, const NumberEntry& b) { return entryBefore(b, a); });
    return orderOfSorted(entries, [](const NumberEntry& a, const NumberEntry& b) {
        return !entryBefore(a, b) && !entryBefore(b, a);
    });
}

// Folded texts, in blocks that stay where they are once made: one growing
// array would copy every text folded so far each time it grew.
class FoldedBlocks
{
public:
    char16_t* take(size_t units)
    {
        if (m_left < units) {
            const size_t size = std::max(kBlockUnits, units);
            m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size));
            m_next = m_blocks.back().get();
            m_left = size;
        }
        char16_t* const taken = m_next;
        m_next += units;
        m_left -= units;
        return taken;
    }

private:
    static constexpr size_t kBlockUnits = 32768;
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    char16_t* m_next = nullptr;
    size_t m_left = 0;
};

// The row indexes in the order the shell sort leaves the keys in.
template <typename LaterFirst>
std::vector<quint32> shellSortedOrder(std::vector<SortKey>& keys, const LaterFirst& laterFirst)
{
    ShellSort(keys, laterFirst);
    std::vector<quint32> order;
    order.reserve(keys.size());
    for (const SortKey& key : keys)
        order.push_back(key.index);
    return order;
}

// The order of the rows under the column's keys, as row indexes from first to
// last; nothing when the column mixes kinds of values.
std::optional<std::vector<quint32>>
columnKeyOrder(const std::vector<std::unique_ptr<CGenericDataRow>>& rows, int column, bool flag)
{
    KeyKind kind = KeyKind::None;
    std::vector<SortKey> keys;
    keys.reserve(rows.size());
    // Texts kept in the file are read once here, not at each comparison;
    // those kept at one byte a character are read where they lie.
    std::vector<QString> texts;
    std::vector<QLatin1StringView> latin1Texts;
    // Those are folded at once, while their row is at hand.
    FoldedBlocks latin1Folded;
    std::vector<const char16_t*> latin1FoldedAt;
    bool notANumber = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Each key is written once: a column of keys made first and filled
        // after would be written twice over.
        SortKey& key = keys.emplace_back(SortKey{0.0, QStringView(), static_cast<quint32>(i), 0});
        const CGenericData* cell = rows[i]->cellAt(column);
        if (!cell)
            continue;
        const OleVariant& value = cell->value();
        if (value.isEmpty()) {
            key.presence = 1;
            continue;
        }
        key.presence = 2;
        const std::optional<KeyKind> k = kindOf(value.vt());
        if (!k || (kind != KeyKind::None && *k != kind))
            return std::nullopt;
        kind = *k;
        if (kind == KeyKind::Text) {
            const QLatin1StringView latin1 = value.latin1View();
            if (!latin1.isNull()) {
                if (latin1Texts.empty()) {
                    latin1Texts.resize(rows.size());
                    latin1FoldedAt.resize(rows.size());
                }
                latin1Texts[i] = latin1;
                char16_t* const folded = latin1Folded.take(static_cast<size_t>(latin1.size()));
                for (qsizetype at = 0; at < latin1.size(); ++at)
                    folded[at] = foldedUnit(QChar(latin1.at(at))).unicode();
                latin1FoldedAt[i] = folded;
                continue;
            }
            if (texts.empty())
                texts.resize(rows.size());
            key.text = texts[i] = value.textValue();
        } else {
            if (kind == KeyKind::Date)
                key.number = value.dateValue().linear();
            else
                value.toNumber(&key.number);
            notANumber = notANumber || std::isnan(key.number);
        }
    }
    // Folding each text once instead of at every comparison gives the same
    // order as long as no text holds a surrogate pair, whose folding depends
    // on its neighbour.
    std::vector<QChar> folded;
    const auto hasSurrogate = [](const SortKey& key) {
        return std::any_of(key.text.begin(), key.text.end(),
                           [](QChar c) { return c.isSurrogate(); });
    };
    const bool foldedTexts =
        kind == KeyKind::Text && std::none_of(keys.begin(), keys.end(), hasSurrogate);
    if (foldedTexts) {
        // One block for the other folded texts, in row order.
        size_t units = 0;
        for (const SortKey& key : keys)
            units += static_cast<size_t>(key.text.size());
        folded.resize(std::max<size_t>(units, 1));
        QChar* next = folded.data();
        for (size_t i = 0; i < keys.size(); ++i) {
            SortKey& key = keys[i];
            if (!latin1Texts.empty() && !latin1Texts[i].isNull()) {
                key.text = QStringView(latin1FoldedAt[i], latin1Texts[i].size());
                continue;
            }
            QChar* const start = next;
            for (const QChar c : key.text)
                *next++ = foldedUnit(c);
            if (key.presence == 2)
                key.text = QStringView(start, next - start);
        }
    } else if (!latin1Texts.empty()) {
        // Compared unfolded, every text is needed as it is.
        texts.resize(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            if (!latin1Texts[i].isNull())
                keys[i].text = texts[i] = QString(latin1Texts[i]);
        }
    }
    const auto laterFirst = [&](const SortKey& later, const SortKey& earlier) {
        const int c = compareKeys(later, earlier, kind, foldedTexts);
        return flag ? c : -c;
    };
    // A number that is not one compares as out of order with every other
    // (or, the flag clear, as in order), so neighbours that each look in
    // order tell nothing of rows further apart, which the shell sort also
    // compares: only the shell sort itself tells where the rows end.
    if (notANumber)
        return shellSortedOrder(keys, laterFirst);
    // Rows already in order (a table loaded as it was saved) would not move.
    bool ordered = true;
    for (size_t i = 1; i < keys.size() && ordered; ++i)
        ordered = laterFirst(keys[i], keys[i - 1]) >= 0;
    std::vector<quint32> order;
    if (ordered) {
        order.resize(keys.size());
        std::iota(order.begin(), order.end(), quint32{0});
        return order;
    }
    // An unfolded text leaves no one order of the keys either.
    if (kind == KeyKind::Text && !foldedTexts) {
        order = shellSortedOrder(keys, laterFirst);
    } else if (kind == KeyKind::Text) {
        order = textOrder(keys, flag);
    } else if (kind == KeyKind::Number || kind == KeyKind::Date) {
        order = numberOrder(keys, kind, flag);
    } else {
        order = ShellSortOrder(
            keys.size(), [&](quint32 a, quint32 b) { return laterFirst(keys[a], keys[b]) < 0; });
    }
    return order;
}

} // namespace

bool SortRowsByColumnKeys(std::vector<std::unique_ptr<CGenericDataRow>>& rows, int column,
                          bool flag)
{
    const std::optional<std::vector<quint32>> order = columnKeyOrder(rows, column, flag);
    if (!order)
        return false;
    std::vector<std::unique_ptr<CGenericDataRow>> sorted;
    sorted.reserve(rows.size());
    for (const quint32 from : *order)
        sorted.push_back(std::move(rows[from]));
    rows.swap(sorted);
    return true;
}

std::vector<quint32> RowOrderByColumn(const std::vector<std::unique_ptr<CGenericDataRow>>& rows,
                                      int column, bool flag)
{
    if (std::optional<std::vector<quint32>> order = columnKeyOrder(rows, column, flag))
        return *std::move(order);
    // The shell sort makes the same swaps on indexes as on the rows.
    std::vector<quint32> order(rows.size());
    std::iota(order.begin(), order.end(), quint32{0});
    const auto compare = flag ? CompareCells : CompareCellsReversed;
    ShellSort(order, [&](quint32 later, quint32 earlier) {
        return compare(*rows[later], *rows[earlier], column);
    });
    return order;
}
