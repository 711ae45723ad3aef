#include "foundation/TableSorting.h"

#include "foundation/CGenericDataRow.h"
#include "foundation/CSortableObArray.h"

#include <algorithm>
#include <limits>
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
    const QString* text;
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
            const int c = foldedTexts ? QString::compare(*a.text, *b.text, Qt::CaseSensitive)
                                      : QString::compare(*a.text, *b.text, Qt::CaseInsensitive);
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

} // namespace

bool SortRowsByColumnKeys(std::vector<std::unique_ptr<CGenericDataRow>>& rows, int column,
                          bool flag)
{
    KeyKind kind = KeyKind::None;
    std::vector<SortKey> keys(rows.size());
    // Texts kept in the file are read once here, not at each comparison.
    std::vector<QString> texts;
    for (size_t i = 0; i < rows.size(); ++i) {
        SortKey& key = keys[i];
        key = {0.0, nullptr, static_cast<quint32>(i), 0};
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
            return false;
        kind = *k;
        if (kind == KeyKind::Text) {
            if (texts.empty())
                texts.resize(rows.size());
            key.text = &(texts[i] = value.textValue());
        } else if (kind == KeyKind::Date)
            key.number = value.dateValue().linear();
        else
            value.toNumber(&key.number);
    }
    // Folding each text once instead of at every comparison gives the same
    // order as long as no text holds a surrogate pair, whose folding depends
    // on its neighbour.
    std::vector<QString> folded;
    const auto hasSurrogate = [](const SortKey& key) {
        return key.text && std::any_of(key.text->begin(), key.text->end(),
                                       [](QChar c) { return c.isSurrogate(); });
    };
    if (kind == KeyKind::Text && std::none_of(keys.begin(), keys.end(), hasSurrogate)) {
        folded.resize(keys.size());
        for (SortKey& key : keys) {
            if (!key.text)
                continue;
            QString& f = folded[key.index];
            f = *key.text;
            for (QChar& c : f)
                c = c.toCaseFolded();
            key.text = &f;
        }
    }
    const bool foldedTexts = !folded.empty();
    const auto laterFirst = [&](const SortKey& later, const SortKey& earlier) {
        const int c = compareKeys(later, earlier, kind, foldedTexts);
        return flag ? c : -c;
    };
    // Rows already in order (a table loaded as it was saved) would not move.
    bool ordered = true;
    for (size_t i = 1; i < keys.size() && ordered; ++i)
        ordered = laterFirst(keys[i], keys[i - 1]) >= 0;
    if (ordered)
        return true;
    ShellSort(keys, laterFirst);
    std::vector<std::unique_ptr<CGenericDataRow>> sorted;
    sorted.reserve(rows.size());
    for (const SortKey& key : keys)
        sorted.push_back(std::move(rows[key.index]));
    rows.swap(sorted);
    return true;
}
