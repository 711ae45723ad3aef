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

QString printJson(const QString& json, QStringList& placeholders, int depth);

/// The text with its blocks replaced by placeholders. Brace blocks go first;
/// a bracket block that overlaps a replaced brace block no longer stands in
/// the text as it was found and keeps its place unreplaced.
QString replaceBlocks(const QString& text, QStringList& placeholders, int depth)
{
    QStringList blocks;
    QHash<QString, qsizetype> exact;
    QHash<QString, qsizetype> folded;
    int appended = 0;
    std::vector<BlockSpan> braces =
        findBlocks(text, JsonBlockKind::Braces, blocks, exact, folded, &appended);
    const std::vector<BlockSpan> brackets =
        findBlocks(text, JsonBlockKind::Brackets, blocks, exact, folded, &appended);
    if (blocks.isEmpty())
        return text;

    std::vector<qsizetype> numbers;
    numbers.reserve(static_cast<size_t>(blocks.size()));
    for (const QString& block : blocks) {
        placeholders.append(depth < kJsonMaxDepth ? printJson(block, placeholders, depth + 1)
                                                  : QString());
        numbers.push_back(placeholders.size() - 1);
    }

    std::erase_if(braces, [](const BlockSpan& s) { return s.index < 0; });
    std::vector<BlockSpan> cuts = braces;
    for (const BlockSpan& span : brackets)
        if (span.index >= 0 && !intersects(braces, span))
            cuts.push_back(span);
    std::sort(cuts.begin(), cuts.end(),
              [](const BlockSpan& a, const BlockSpan& b) { return a.begin < b.begin; });

    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    for (const BlockSpan& cut : cuts) {
        out += QStringView(text).mid(at, cut.begin - at);
        out += placeholderText(numbers[static_cast<size_t>(cut.index)]);
        at = cut.end;
    }
    out += QStringView(text).mid(at);
    return out;
}

QString printJson(const QString& json, QStringList& placeholders, int depth)
{
    QString text = json;
    StripEnclosingPair(text, u'{', u'}');
    StripEnclosingPair(text, u'[', u']');
    text = replaceBlocks(text, placeholders, depth);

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
                out += ExpandJsonPlaceholder(key, value, placeholders);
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
    return printJson(json, placeholders, 0);
}
