#include "services/JsonToText.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

constexpr QChar kQuote = u'"';

/// One complete block of the text: its place and the index of its text in
/// the block list (-1 when a block that differs only in letter case came
/// first, so this one is neither listed nor replaced).
struct BlockSpan
{
    qsizetype begin = 0;
    qsizetype end = 0; // one past the last character
    qsizetype index = -1;
};

bool isBlockTrim(QChar c)
{
    return c == u',' || c == u' ' || c == u'\r' || c == u'\n' || c == u'\t';
}

/// Finds the outermost blocks of one kind, appending new texts to `list`.
/// `exact` maps each listed text to its index; `folded` its lower-case form,
/// so equal texts in another case are found in constant time.
std::vector<BlockSpan> findBlocks(const QString& text, JsonBlockKind kind, QStringList& list,
                                  QHash<QString, qsizetype>& exact,
                                  QHash<QString, qsizetype>& folded, int* appended)
{
    const QChar open = kind == JsonBlockKind::Braces ? QChar(u'{') : QChar(u'[');
    const QChar close = kind == JsonBlockKind::Braces ? QChar(u'}') : QChar(u']');
    std::vector<BlockSpan> spans;
    bool quoted = false;
    qsizetype depth = 0;
    qsizetype start = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == kQuote) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == open) {
            if (depth == 0)
                start = i;
            ++depth;
        } else if (c == close) {
            --depth;
            if (depth != 0 || start < 0)
                continue;
            qsizetype b = start;
            qsizetype e = i + 1;
            start = -1;
            while (b < e && isBlockTrim(text.at(b)))
                ++b;
            while (e > b && isBlockTrim(text.at(e - 1)))
                --e;
            const QString block = text.mid(b, e - b);
            BlockSpan span{b, e, -1};
            const QString key = block.toLower();
            if (const auto it = exact.constFind(block); it != exact.cend()) {
                span.index = it.value();
            } else if (!folded.contains(key)) {
                span.index = list.size();
                list.append(block);
                exact.insert(block, span.index);
                folded.insert(key, span.index);
                ++*appended;
            }
            spans.push_back(span);
        }
    }
    return spans;
}

bool intersects(const std::vector<BlockSpan>& sorted, const BlockSpan& span)
{
    // The first replaced span that ends after this one begins.
    const auto it = std::upper_bound(sorted.begin(), sorted.end(), span.begin,
                                     [](qsizetype at, const BlockSpan& s) { return at < s.end; });
    return it != sorted.end() && it->begin < span.end;
}

QString placeholderText(qsizetype n)
{
    return QStringLiteral("##%1##").arg(n);
}

/// The brackets of one kind that stand outside double quotes in the whole
/// reply, each opening one with the index of the bracket that closes it.
/// A nested block is a piece of the reply, and a piece starts outside
/// quotes, so its own scan sees the same quoting and the same pairs: it can
/// step from an opening bracket straight past its partner instead of
/// reading everything in between again at every level.
class BracketTable
{
public:
    BracketTable(QStringView text, QChar open, QChar close)
    {
        m_marks.reserve(size_t(text.count(open) + text.count(close)));
        std::vector<qsizetype> openings;
        bool quoted = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == kQuote) {
                quoted = !quoted;
            } else if (quoted) {
                continue;
            } else if (c == open) {
                openings.push_back(qsizetype(m_marks.size()));
                m_marks.push_back({i, -1, true});
            } else if (c == close) {
                if (!openings.empty()) {
                    m_marks[size_t(openings.back())].partner = qsizetype(m_marks.size());
                    openings.pop_back();
                }
                m_marks.push_back({i, -1, false});
            }
        }
    }

    /// The outermost blocks within [begin, end), as a scan of that piece
    /// alone finds them: its depth starts at 0, and a closing bracket
    /// without an opening one takes it below 0.
    std::vector<BlockSpan> blocksIn(qsizetype begin, qsizetype end) const
    {
        std::vector<BlockSpan> spans;
        auto k = size_t(std::lower_bound(m_marks.begin(), m_marks.end(), begin,
                                         [](const Mark& m, qsizetype at) { return m.at < at; }) -
                        m_marks.begin());
        qsizetype depth = 0;
        while (k < m_marks.size() && m_marks[k].at < end) {
            const Mark& mark = m_marks[k];
            if (mark.opens && depth == 0) {
                // Never closed within the piece: nothing after it is outermost.
                if (mark.partner < 0 || m_marks[size_t(mark.partner)].at >= end)
                    break;
                spans.push_back({mark.at, m_marks[size_t(mark.partner)].at + 1, -1});
                k = size_t(mark.partner) + 1;
                continue;
            }
            depth += mark.opens ? 1 : -1;
            ++k;
        }
        return spans;
    }

private:
    struct Mark
    {
        qsizetype at;
        qsizetype partner; // the closing mark of an opening one; -1 when none
        bool opens;
    };
    std::vector<Mark> m_marks;
};

/// Prints pieces of one reply. Every nested block is printed from its place
/// in the reply, so no level copies, lower-cases or rescans the text of the
/// levels below it.
class JsonPrinter
{
public:
    JsonPrinter(const QString& json, QStringList& placeholders)
        : m_json(json), m_placeholders(placeholders), m_braces(json, u'{', u'}'),
          m_brackets(json, u'[', u']')
    {
    }

    QString print(qsizetype begin, qsizetype end, int depth);

private:
    void stripPair(qsizetype& begin, qsizetype& end, QChar open, QChar close) const
    {
        if (end - begin >= 2 && m_json[begin] == open && m_json[end - 1] == close) {
            ++begin;
            --end;
        }
    }
    QStringView piece(qsizetype begin, qsizetype end) const
    {
        return QStringView(m_json).mid(begin, end - begin);
    }
    QString replaceBlocks(qsizetype begin, qsizetype end, int depth);
    void listBlocks(std::vector<BlockSpan>& braces, std::vector<BlockSpan>& brackets,
                    std::vector<BlockSpan>& listed) const;

    const QString& m_json;
    QStringList& m_placeholders;
    const BracketTable m_braces;
    const BracketTable m_brackets;
};

/// Numbers the distinct blocks (braces first, then brackets) into
/// `listed`; a block equal to an earlier one shares its number, one that
/// differs from an earlier one only in letter case gets none. A brace block
/// never equals a bracket block, not even in another case, since their
/// first characters differ, so only blocks of one kind are compared, and a
/// kind with a single block needs no comparing at all.
void JsonPrinter::listBlocks(std::vector<BlockSpan>& braces, std::vector<BlockSpan>& brackets,
                             std::vector<BlockSpan>& listed) const
{
    for (std::vector<BlockSpan>* spans : {&braces, &brackets}) {
        if (spans->size() == 1) {
            spans->front().index = qsizetype(listed.size());
            listed.push_back(spans->front());
            continue;
        }
        QHash<QStringView, qsizetype> exact;
        QHash<QString, qsizetype> folded;
        for (BlockSpan& span : *spans) {
            const QStringView block = piece(span.begin, span.end);
            if (const auto it = exact.constFind(block); it != exact.cend()) {
                span.index = it.value();
                continue;
            }
            QString key = block.toString().toLower();
            if (folded.contains(key))
                continue;
            span.index = qsizetype(listed.size());
            listed.push_back(span);
            exact.insert(block, span.index);
            folded.insert(std::move(key), span.index);
        }
    }
}

/// The piece with its blocks replaced by placeholders. Brace blocks go
/// first; a bracket block that overlaps a replaced brace block no longer
/// stands in the text as it was found and keeps its place unreplaced. Only
/// replaced blocks are printed: nothing refers to the others, and printing
/// them would print the blocks inside them once more per level.
QString JsonPrinter::replaceBlocks(qsizetype begin, qsizetype end, int depth)
{
    std::vector<BlockSpan> braces = m_braces.blocksIn(begin, end);
    std::vector<BlockSpan> brackets = m_brackets.blocksIn(begin, end);
    std::vector<BlockSpan> listed;
    listBlocks(braces, brackets, listed);
    if (listed.empty())
        return piece(begin, end).toString();

    std::erase_if(braces, [](const BlockSpan& s) { return s.index < 0; });
    std::vector<BlockSpan> cuts = braces;
    for (const BlockSpan& span : brackets)
        if (span.index >= 0 && !intersects(braces, span))
            cuts.push_back(span);
    std::sort(cuts.begin(), cuts.end(),
              [](const BlockSpan& a, const BlockSpan& b) { return a.begin < b.begin; });

    std::vector<bool> replaced(listed.size(), false);
    for (const BlockSpan& cut : cuts)
        replaced[size_t(cut.index)] = true;
    std::vector<qsizetype> numbers(listed.size(), -1);
    for (size_t i = 0; i < listed.size(); ++i) {
        if (!replaced[i])
            continue;
        m_placeholders.append(
            depth < kJsonMaxDepth ? print(listed[i].begin, listed[i].end, depth + 1) : QString());
        numbers[i] = m_placeholders.size() - 1;
    }

    QString out;
    out.reserve(end - begin);
    qsizetype at = begin;
    for (const BlockSpan& cut : cuts) {
        out += piece(at, cut.begin);
        out += placeholderText(numbers[size_t(cut.index)]);
        at = cut.end;
    }
    out += piece(at, end);
    return out;
}

QString JsonPrinter::print(qsizetype begin, qsizetype end, int depth)
{
    stripPair(begin, end, u'{', u'}');
    stripPair(begin, end, u'[', u']');
    const QString text = replaceBlocks(begin, end, depth);

    QString out;
    QStringList items;
    SplitOutsideQuotes(text, items, u',');
    QStringList parts;
    for (const QString& item : std::as_const(items)) {
        parts.clear();
        SplitOutsideQuotes(item, parts, u':');
        if (parts.size() == 2) {
            QString key = parts.at(0);
            QString value = parts.at(1);
            StripEnclosingPair(key, kQuote, kQuote);
            StripEnclosingPair(value, kQuote, kQuote);
            if (key.compare(QLatin1String("authCode"), Qt::CaseInsensitive) == 0)
                value = QStringLiteral("*******");
            if (value.startsWith(QLatin1String("##")))
                out += ExpandJsonPlaceholder(key, value, m_placeholders);
            else
                out += key + QLatin1String(": ") + value + u'\n';
        } else if (parts.size() == 1) {
            QString single = parts.at(0);
            StripEnclosingPair(single, kQuote, kQuote);
            out += single + u'\n';
        }
    }
    return out;
}

} // namespace

void StripEnclosingPair(QString& text, QChar open, QChar close)
{
    if (text.size() >= 2 && text.front() == open && text.back() == close)
        text = text.mid(1, text.size() - 2);
    else if (text.size() == 1 && open == close && text.front() == open)
        text.clear(); // a lone quote is both the first and the last character
}

int CollectJsonBlocks(const QString& text, QStringList& list, JsonBlockKind kind)
{
    QHash<QString, qsizetype> exact;
    QHash<QString, qsizetype> folded;
    for (qsizetype i = 0; i < list.size(); ++i) {
        exact.insert(list.at(i), i);
        folded.insert(list.at(i).toLower(), i);
    }
    int appended = 0;
    findBlocks(text, kind, list, exact, folded, &appended);
    return appended;
}

int SplitOutsideQuotes(const QString& text, QStringList& list, QChar separator)
{
    bool quoted = false;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == kQuote) {
            quoted = !quoted;
        } else if (c == separator && !quoted) {
            list.append(text.mid(from, i - from));
            from = i + 1;
        }
    }
    if (text.isEmpty() || from < text.size())
        list.append(text.mid(from));
    return static_cast<int>(list.size());
}

QString ExpandJsonPlaceholder(const QString& key, const QString& placeholder,
                              const QStringList& placeholders)
{
    QString digits = placeholder;
    digits.remove(u'#');
    bool ok = false;
    const qsizetype n = digits.toLongLong(&ok);
    if (!ok || n < 0 || n >= placeholders.size())
        return QString();
    const QString sub = placeholders.at(n).trimmed();
    if (key.compare(QLatin1String("nameservers"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Name Servers:\n") + sub + u'\n';
    QString t = key + sub;
    t.replace(QLatin1String("\n"), QStringLiteral("\n") + key);
    return t + u'\n';
}

QString JsonToText(const QString& json, QStringList& placeholders)
{
    return JsonPrinter(json, placeholders).print(0, json.size(), 0);
}
