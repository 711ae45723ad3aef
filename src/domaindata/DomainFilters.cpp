// Categories, group filters and the view of the domain table.

#include "domaindata/CBINDomainManagerData.h"

#include "domaindata/CellDate.h"
#include "domaindata/DomainCategories.h"
#include "domaindata/DomainTableColumns.h"
#include "domaindata/FlagCells.h"
#include "domaindata/RowProgress.h"
#include "foundation/DateHelpers.h"
#include "foundation/TextHelpers.h"
#include "platform/Clock.h"
#include "platform/MessagePrompter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace Col = DomainTableColumns;

namespace {

enum class Group
{
    All,
    AboutToExpire,
    PastExpiry,
    NewlyRegistered,
    Checked180DaysAgo,
    Unknown,
    Unregistered,
    Hyphenated,
    Edited,
    ContainingWord,
    Uncategorized,
    WriteProtected,
    Www,
    PendingDelete,
    Alpha,
    Category,
    None,
};

// The built-in groups in the order a filter is tried against them.
const std::pair<const char16_t*, Group> kGroups[] = {
    {u"all domains", Group::All},
    {u"about to expire", Group::AboutToExpire},
    {u"past expiry date", Group::PastExpiry},
    {u"newly registered", Group::NewlyRegistered},
    {u"Checked 180+ Days Ago", Group::Checked180DaysAgo},
    {u"Unknown Domains", Group::Unknown},
    {u"unregistered domains", Group::Unregistered},
    {u"hyphenated domains", Group::Hyphenated},
    {u"edited domains", Group::Edited},
    {u"containing word", Group::ContainingWord},
    {u"uncategorized domains", Group::Uncategorized},
    {u"write protected", Group::WriteProtected},
    {u"www domains", Group::Www},
    {u"pending delete", Group::PendingDelete},
};

// The two limits meet their tests differently: a domain 29 whole days old is new and one of 30 is
// not, while a lookup exactly 180 days old already counts as stale.
constexpr int kNewlyRegisteredDays = 30;
constexpr int kStaleLookupDays = 180;

// The order of the tests decides overlaps: a built-in name wins over a category of the same name,
// and a filter containing "Alpha " wins over the category list. None means that nothing fits.
Group groupOf(const QString& filter, const QStringList& categories)
{
    for (const auto& [name, group] : kGroups)
        if (EqualsNoCase(filter, name))
            return group;
    if (ContainsNoCase(filter, u"Alpha "))
        return Group::Alpha;
    if (FindStringNoCase(filter, categories) >= 0)
        return Group::Category;
    return Group::None;
}

bool isWordFilter(const QString& filter)
{
    return EqualsNoCase(filter, u"containing word");
}

// Whole days of a span: rounded to the nearest second, then cut toward zero.
qint64 wholeDays(double days)
{
    // The rounding absorbs the error of dates held as fractions: 1.9999999 days is 172799.99
    // seconds, rounds to 172800 and gives 2, not 1. Half a day in either direction gives 0.
    return std::llround(days * 86400.0) / 86400;
}

// The earlier usable one of the registry and registrar expiry dates.
std::optional<OleDateTime> expiryOf(const OleDateTime& registry, const OleDateTime& registrar)
{
    // With two usable dates that are equal the registry's is returned; with one, that one; with
    // none, nothing, so that callers must handle a domain without an expiry.
    const bool r = IsUsableDate(registry);
    const bool a = IsUsableDate(registrar);
    if (r && a)
        return registrar < registry ? registrar : registry;
    if (a)
        return registrar;
    if (r)
        return registry;
    return std::nullopt;
}

// How a find word matches a domain: its special forms count from two
// characters on.
struct WordMatch
{
    MatchMode mode = MatchMode::Contains;
    int number = 0;
    QChar op = QLatin1Char('=');
    QString needle;

    // "*shop" looks for names ending in "shop", "shop*" for names starting with it, "#12" compares
    // a length with 12 and "#>12" does so with '>'. The leading star is tested first, so "*a*"
    // becomes an ends-with search for "a*". A word of one character, or a '#' followed by other
    // text such as "#abc", is searched for as it stands.
    explicit WordMatch(const QString& word) : needle(word)
    {
        if (word.size() < 2)
            return;
        if (word.startsWith(QLatin1Char('*'))) {
            mode = MatchMode::EndsWith;
            needle = word.mid(1);
        } else if (word.endsWith(QLatin1Char('*'))) {
            mode = MatchMode::StartsWith;
            needle = word.chopped(1);
        } else if (word.startsWith(QLatin1Char('#'))) {
            QString rest = word.mid(1);
            if (rest.startsWith(QLatin1Char('>')) || rest.startsWith(QLatin1Char('<'))) {
                op = rest.at(0);
                rest.remove(0, 1);
            }
            if (IsAllDigits(rest)) {
                mode = MatchMode::LengthCompare;
                bool ok = false;
                const qlonglong n = rest.toLongLong(&ok);
                // A number too large for an int, or even for 64 bits, becomes the largest int
                // rather than wrapping to a small or negative length.
                number = ok && n <= std::numeric_limits<int>::max()
                             ? static_cast<int>(n)
                             : std::numeric_limits<int>::max();
            }
        }
    }

    bool matches(const QString& domain) const
    {
        // For "shop.example.com" the first label is "shop"; a name without a dot is its own first
        // label.
        const qsizetype dot = domain.indexOf(QLatin1Char('.'));
        const QString firstLabel = dot < 0 ? domain : domain.left(dot);
        return MatchText(mode, number, op, domain, firstLabel, needle);
    }
};

/// Writes the SIDs of the flagged rows over `view` and cuts it to them.
/// Every SID is written and only those of flagged rows kept: no branch on
/// the flag, whose pattern nothing can foretell. The view grows a block of
/// rows at a time only where its old entries run out, so that making room
/// for the writes clears little more than the rows kept.
void keepFlagged(const std::vector<quint32>& sids, const std::vector<quint8>& flags,
                 std::vector<quint32>& view)
{
    // flags must have an entry for each SID. With SIDs 5, 8, 9 and flags 1, 0, 1, the 8 is written
    // to the second place, the count stays at 1, and the 9 then overwrites it; the final cut
    // leaves 5, 9.
    constexpr size_t kBlock = 4096;
    size_t shown = 0;
    for (size_t start = 0; start < sids.size(); start += kBlock) {
        const size_t end = std::min(sids.size(), start + kBlock);
        if (view.size() < shown + (end - start))
            view.resize(shown + (end - start));
        // Taken anew for each block, because the resize above may have moved the entries.
        quint32* const out = view.data();
        for (size_t row = start; row < end; ++row) {
            out[shown] = sids[row];
            shown += flags[row] != 0;
        }
    }
    view.resize(shown);
}

// Narrower than QChar::isDigit, which also accepts the digits of other scripts.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// True means that the filter was taken up, false that it was empty, unchanged or of no known
// group. A newly chosen category takes a short way that copies its flagged SIDs directly, without
// a test function called per row; other filters go through RebuildView.
bool CBINDomainManagerData::SetFilter(const QString& filter)
{
    // A filter that differs only in case counts as unchanged.
    const bool differs = QString::compare(filter, m_strFilter, Qt::CaseInsensitive) != 0;
    if (!filter.isEmpty() && differs && FindStringNoCase(filter, m_arrCategories) >= 0) {
        m_strFilter = filter;
        // A category may bear the name of the all-domains filter. It then shows every row, as
        // groupOf would decide, and not just the flagged ones.
        const bool all = EqualsNoCase(filter, AllDomainsFilter());
        if (all) {
            m_viewSids.share(keptSids());
            return true;
        }
        keepFlagged(*keptSids(),
                    m_columnCopies.flags(*this, FindHeading(MakeCategoryColumnName(filter))),
                    m_viewSids.reuse());
        return true;
    }
    if (!filter.isEmpty() && differs) {
        m_strFilter = filter;
        return RebuildView();
    }
    // Choosing the word filter again asks for the word again.
    if (isWordFilter(filter)) {
        m_strFilter = filter;
        return RebuildView();
    }
    return false;
}

// A stored word is used without asking; the user is asked only when it is empty. The answer is
// trimmed and, unless blank, stored for the next time. A cancelled or blank answer gives no word
// and stores nothing.
std::optional<QString> CBINDomainManagerData::obtainFindWord() const
{
    const QString section = QStringLiteral("Settings");
    const QString key = QStringLiteral("Last Find");
    QString word = GetProfileString(section, key);
    if (word.isEmpty()) {
        const std::optional<QString> entered =
            UiServices::prompter().askText(QStringLiteral("Find Text"), QString(), QString());
        if (!entered)
            return std::nullopt;
        word = entered->trimmed();
        if (!word.isEmpty())
            WriteProfileString(section, key, word);
    }
    if (word.isEmpty())
        return std::nullopt;
    return word;
}

// Entry i is the SID of row i, which lets the view code turn row numbers into SIDs without reading
// cells. The shared pointer lets an unfiltered view use the same vector instead of a copy.
std::shared_ptr<const std::vector<quint32>> CBINDomainManagerData::keptSids() const
{
    return m_columnCopies.numbers(*this, FindHeading(Col::SID)).values;
}

// Settles everything that may need the user before the rows are tested. When no word is given the
// view keeps the rows it has, and the result is still true.
bool CBINDomainManagerData::RebuildView()
{
    if (m_strFilter.isEmpty())
        m_strFilter = AllDomainsFilter();
    std::optional<QString> word;
    if (isWordFilter(m_strFilter)) {
        word = obtainFindWord();
        if (!word)
            return true;
    }
    return rebuildViewWith(word);
}

// Chooses one test for the group, then runs it over the rows and collects the SIDs of those that
// pass. order, when given, lists row numbers in the order to show them; without it the view
// follows the table. False is returned only for a filter of no known group.
bool CBINDomainManagerData::rebuildViewWith(const std::optional<QString>& word,
                                            const std::vector<quint32>* order)
{
    if (m_strFilter.isEmpty())
        m_strFilter = AllDomainsFilter();
    const Group group = groupOf(m_strFilter, m_arrCategories);
    if (group == Group::None)
        return false;
    if (group == Group::ContainingWord && !word)
        return true;

    // Read once, so that all rows are judged against the same moment.
    const OleDateTime now = UiServices::clock().now();
    const int domainColumn = FindHeading(Col::Domain);
    auto dateAt = [this](int row, int column) { return CellDate(GetValueAt(row, column)); };
    auto textAt = [this](int row, int column) { return GetStringAt(row, column); };

    // The test runs after the switch, when the locals of its case are gone, so the cases capture
    // by value. The captured pointers lead into the column copies, which must stay unchanged until
    // the last row is tested.
    std::function<bool(int)> shown;
    switch (group) {
    case Group::All:
        shown = [](int) { return true; };
        break;
    case Group::AboutToExpire:
    case Group::PastExpiry: {
        const int registry = FindHeading(Col::RegistryExpiry);
        const int registrar = FindHeading(Col::RegistrarExpiry);
        const int highlight = GetProfileInt(QStringLiteral("Alert Settings"),
                                            QStringLiteral("Expiry Highlight (Days)"), 30);
        const bool ahead = group == Group::AboutToExpire;
        // With a highlight of 30, an expiry 29.5 days ahead counts as 29 whole days and is shown,
        // while one 30 days ahead is not. An expiry equal to now belongs to neither group.
        shown = [=](int row) {
            const auto expiry = expiryOf(dateAt(row, registry), dateAt(row, registrar));
            if (!expiry)
                return false;
            if (!ahead)
                return now > *expiry;
            return now < *expiry && wholeDays(expiry->daysSince(now)) < highlight;
        };
        break;
    }
    case Group::NewlyRegistered: {
        const int created = FindHeading(Col::CreatedOn);
        shown = [=](int row) {
            const OleDateTime c = dateAt(row, created);
            // A creation date in the future is left out; its negative age would otherwise pass the
            // limit.
            return IsUsableDate(c) && !(c > now) &&
                   wholeDays(now.daysSince(c)) < kNewlyRegisteredDays;
        };
        break;
    }
    case Group::Checked180DaysAgo:
    case Group::Unknown: {
        const int lookedUp = FindHeading(Col::Lookedup);
        const bool unknown = group == Group::Unknown;
        // The two groups never overlap: a row without a usable lookup date is unknown, and only a
        // row with one can be stale.
        shown = [=](int row) {
            const OleDateTime l = dateAt(row, lookedUp);
            if (unknown)
                return !IsUsableDate(l);
            return IsUsableDate(l) && l < now && wholeDays(now.daysSince(l)) >= kStaleLookupDays;
        };
        break;
    }
    case Group::Unregistered: {
        const int column = FindHeading(Col::Availability);
        shown = [=](int row) { return EqualsNoCase(textAt(row, column), u"Available"); };
        break;
    }
    case Group::Hyphenated:
        shown = [=](int row) { return textAt(row, domainColumn).contains(QLatin1Char('-')); };
        break;
    case Group::Edited: {
        const std::vector<quint8>* flags = &m_columnCopies.flags(*this, FindHeading(Col::Edited));
        shown = [flags](int row) { return (*flags)[static_cast<size_t>(row)] != 0; };
        break;
    }
    case Group::ContainingWord: {
        const WordMatch match(*word);
        shown = [=](int row) { return match.matches(textAt(row, domainColumn)); };
        break;
    }
    case Group::Uncategorized: {
        std::vector<const std::vector<quint8>*> columns;
        // The pointers are gathered before any row is tested, which relies on a column's flags
        // staying where they are while those of further columns are fetched. Without categories
        // the list is empty and every row is shown.
        for (const QString& category : std::as_const(m_arrCategories))
            columns.push_back(
                &m_columnCopies.flags(*this, FindHeading(MakeCategoryColumnName(category))));
        shown = [columns](int row) {
            for (const std::vector<quint8>* flags : columns)
                if ((*flags)[static_cast<size_t>(row)] != 0)
                    return false;
            return true;
        };
        break;
    }
    case Group::WriteProtected: {
        const int column = FindHeading(Col::WriteProtect);
        shown = [this, column](int row) { return IsFlagTextSet(GetValueAt(row, column)); };
        break;
    }
    case Group::Www: {
        const int column = FindHeading(Col::Ip);
        shown = [=](int row) {
            const QString ip = textAt(row, column);
            // A lone "-" counts as no address, just like an empty cell.
            return !ip.isEmpty() && ip != QLatin1String("-");
        };
        break;
    }
    case Group::PendingDelete: {
        const int column = FindHeading(Col::Status);
        shown = [=](int row) {
            const QString status = textAt(row, column);
            // The status may be written with or without the space, so both spellings are looked
            // for.
            return ContainsNoCase(status, u"Pending Delete") ||
                   ContainsNoCase(status, u"PendingDelete");
        };
        break;
    }
    case Group::Alpha: {
        // "Alpha b" leaves "B", and "Alpha #" leaves "#", which stands for all names starting with
        // 0 to 9. Only the first remaining character counts, and with nothing left no row is
        // shown.
        const QString letters = m_strFilter.toUpper().remove(QStringLiteral("ALPHA "));
        const bool digits = letters == QLatin1String("#");
        // Only the first character of each name is read, from a compact copy.
        const std::vector<char16_t>* first = &m_columnCopies.firstChars(*this, domainColumn);
        shown = [=](int row) {
            const QChar c((*first)[static_cast<size_t>(row)]);
            if (c.isNull())
                return false; // an empty name
            if (digits)
                return isAsciiDigit(c);
            return !letters.isEmpty() && c.toUpper() == letters.at(0);
        };
        break;
    }
    case Group::Category: {
        const std::vector<quint8>* flags =
            &m_columnCopies.flags(*this, FindHeading(MakeCategoryColumnName(m_strFilter)));
        shown = [flags](int row) { return (*flags)[static_cast<size_t>(row)] != 0; };
        break;
    }
    // Already turned away above; named here so that the switch covers each group.
    case Group::None:
        return false;
    }

    // Holding the pointer keeps the vector alive for the reference below while the view is
    // refilled.
    const std::shared_ptr<const std::vector<quint32>> allSids = keptSids();
    if (group == Group::All && !order) {
        m_viewSids.share(allSids);
        return true;
    }
    const std::vector<quint32>& sids = *allSids;
    // The loops below append, so they count on an empty vector here.
    std::vector<quint32>& view = m_viewSids.refill();
    if (!order) {
        for (size_t row = 0; row < sids.size(); ++row)
            if (shown(static_cast<int>(row)))
                view.push_back(sids[row]);
        return true;
    }
    if (group == Group::All) {
        // No row needs testing, only reordering. The row numbers in order are used as indexes
        // unchecked and must be below the row count.
        view.reserve(order->size());
        for (const quint32 row : *order)
            view.push_back(sids[row]);
        return true;
    }
    // Each row is tested once, in the order the rows lie in memory; the
    // sorted order then only picks from the compact results.
    std::vector<quint8> rowShown(sids.size());
    for (size_t row = 0; row < sids.size(); ++row)
        rowShown[row] = shown(static_cast<int>(row));
    // With SIDs 5, 8, 9, results 1, 0, 1 and the order 2, 0, 1, the view becomes 9, 5.
    for (const quint32 row : *order)
        if (rowShown[row])
            view.push_back(sids[row]);
    return true;
}

// Renames the list entry and its flag column together, so that the column can still be found from
// the category's name. On false neither has changed.
bool CBINDomainManagerData::RenameCategory(int index, const QString& newName)
{
    if (index < 0 || index >= m_arrCategories.size())
        return false;
    // Worked out before the entry is overwritten, since the old heading can only be derived from
    // the old name.
    const QString oldColumn = MakeCategoryColumnName(m_arrCategories.at(index));
    const QString newColumn = MakeCategoryColumnName(newName);
    const qsizetype found = FindStringNoCase(newName, m_arrCategories);
    // A flag column of that name belonging to another category would give
    // the table two equal headings.
    const int newColumnIndex = FindHeading(newColumn);
    // Finding the category itself is no clash, which permits a change of case such as "news" to
    // "News". The headings are compared as well because different names can share one: "my  news"
    // and "my news" both collapse to the same column.
    if ((found >= 0 && found != index) ||
        (newColumnIndex >= 0 && newColumnIndex != FindHeading(oldColumn))) {
        UiServices::prompter().showMessage(QStringLiteral("A category with the same name exists!"),
                                           QString(), MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    m_arrCategories[index] = newName;
    RenameHeading(oldColumn, newColumn);
    return true;
}

// Puts each domain into in when its category flag is set and into out otherwise, in table order.
// Both lists are cleared even when an empty category makes it return false. Cancelling keeps the
// rows handled so far and still returns true.
bool CBINDomainManagerData::SplitDomainsByCategory(const QString& category, QStringList& in,
                                                   QStringList& out)
{
    in.clear();
    out.clear();
    if (category.isEmpty())
        return false;
    const int flagColumn = FindHeading(MakeCategoryColumnName(category));
    const int domainColumn = FindHeading(Col::Domain);
    const int count = GetRowCount();
    RowProgress progress(true, QString());
    for (int row = 0; row < count; ++row) {
        (GetValueAt(row, flagColumn).byteValue() != 0 ? in : out) << GetStringAt(row, domainColumn);
        // Multiplied in 64 bits, as row * 100 would overflow an int from row 21,474,837 on. Row 50
        // of 200 reports 25.
        if (progress.stepCancelled(static_cast<int>(qint64(row) * 100 / count)))
            break;
    }
    return true;
}
