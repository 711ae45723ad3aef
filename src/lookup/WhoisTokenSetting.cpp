/*
 * Parses the text of a token setting once into forms that a search in a whois reply can use
 * directly. The constructor cuts the text into lines, turns each into an alternative, then derives
 * from these the gates that rule out a reply early and the edge labels that staysInside consults.
 * The plans for multi-line fields are a second reading of the same text, made on the first
 * request, and hold further settings built by the same constructor. After construction only those
 * plans are still filled in, under a once flag, which lets threads share an instance.
 */
#include "lookup/WhoisTokenSetting.h"

#include "lookup/WhoisReply.h"

#include <QList>

#include <algorithm>
#include <limits>

namespace {

const QString kAnchorSeparator = QStringLiteral("@@");
const QString kMultiLineMark = QStringLiteral("#ML#");

/// The non-empty pieces between CR and LF characters.
std::vector<QStringView> splitLines(QStringView text)
{
    std::vector<QStringView> pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u'\r' || text[i] == u'\n') {
            // Drops the empty piece between the CR and the LF of one line end: "a\r\nb" gives "a"
            // and "b".
            if (i > start)
                pieces.push_back(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

// The lines are already cut when the escapes are replaced here, so a "{lf}" inside a label becomes
// part of it and does not start another alternative.
WhoisTokenAlternative compileAlternative(QStringView raw)
{
    WhoisTokenAlternative alternative;
    const QString text = ReplaceTokenEscapes(raw.toString());
    const qsizetype at = text.indexOf(kAnchorSeparator);
    if (at < 0) {
        alternative.label = WhoisLabel(text);
        return alternative;
    }
    alternative.hasAnchor = true;
    alternative.anchor = WhoisLabel(text.first(at));
    const QString label = text.sliced(at + kAnchorSeparator.size());
    // For "A@@#L#2" the label is "#L#2", and skipping three characters leaves "2". The min keeps
    // the slice within a label shorter than three characters, which gives 0.
    alternative.lineNumber =
        ReadLeadingNumber(QStringView(label).sliced(std::min<qsizetype>(3, label.size())));
    alternative.label = WhoisLabel(label);
    return alternative;
}

WhoisMultiLinePlan compilePlan(QStringView raw)
{
    WhoisMultiLinePlan plan;
    QString alternative = raw.toString();
    const qsizetype mark = alternative.indexOf(kMultiLineMark);
    const qsizetype at = alternative.indexOf(kAnchorSeparator);
    // An anchor is split off only when it is not empty and stands before the mark; any other "@@"
    // stays in the text for the nested setting to parse.
    if (mark > 0 && at > 0 && mark > at) {
        alternative = ReplaceTokenEscapes(alternative);
        // Searched anew because the replacement shortens the text: in "A{lf}@@#ML#B" the separator
        // moves from 5 to 2.
        const qsizetype split = alternative.indexOf(kAnchorSeparator);
        plan.hasAnchor = true;
        plan.anchor = WhoisLabel(alternative.first(split));
        alternative = alternative.sliced(split + kAnchorSeparator.size());
    }
    if (!alternative.startsWith(kMultiLineMark)) {
        plan.block = std::make_shared<const WhoisTokenSetting>(alternative);
        return plan;
    }
    plan.multiLine = true;
    // "#ML#Name#Street" splits into "ML", "Name" and "Street"; the first is the mark itself and is
    // skipped, which leaves two parts.
    for (QStringView part : QStringView(alternative).split(u'#', Qt::SkipEmptyParts)) {
        part = part.trimmed();
        if (part.isEmpty() || part == u"ML")
            continue;
        plan.parts.push_back(std::make_shared<const WhoisTokenSetting>(part.toString()));
    }
    return plan;
}

} // namespace

WhoisLabel::WhoisLabel(QString labelText) : text(std::move(labelText))
{
    for (qsizetype i = 0; i + 2 < text.size(); ++i)
        gramKeys.push_back(WhoisReply::gramKey(text.constData() + i));
    // Taken before the sort, which loses the order of the runs in the label.
    if (!gramKeys.empty())
        firstGram = gramKeys.front();
    std::sort(gramKeys.begin(), gramKeys.end());
    gramKeys.erase(std::unique(gramKeys.begin(), gramKeys.end()), gramKeys.end());
    leadKeyCount = int(std::min(gramKeys.size(), leadKeys.size()));
    std::copy_n(gramKeys.begin(), leadKeyCount, leadKeys.begin());
}

WhoisTokenSetting::WhoisTokenSetting(const QString& text) : m_text(text)
{
    for (QStringView piece : splitLines(text))
        m_alternatives.push_back(compileAlternative(piece));
    for (const WhoisTokenAlternative& alternative : m_alternatives) {
        const WhoisLabel& first = alternative.hasAnchor ? alternative.anchor : alternative.label;
        WhoisLabelGate gate;
        // A label keeps up to four lead keys but a gate has room for three, so a fourth is left
        // out. A label under three characters has no keys: its count stays 0, and its slots say
        // nothing about a reply.
        gate.count = quint16(std::min<size_t>(size_t(first.leadKeyCount), gate.slots.size()));
        std::transform(first.leadKeys.begin(), first.leadKeys.begin() + gate.count,
                       gate.slots.begin(), WhoisReply::gramSlot);
        if (gate.count > 0)
            std::fill(gate.slots.begin() + gate.count, gate.slots.end(), gate.slots[0]);
        m_gates.push_back(gate);
    }
    for (const WhoisTokenAlternative& alternative : m_alternatives) {
        addEdgeLabel(alternative.label.text);
        if (alternative.hasAnchor)
            addEdgeLabel(alternative.anchor.text);
    }

    // "csv[3]" leaves "3]" as the rest and gives field 3. The alternatives above are filled for
    // such a setting as well.
    if (text.size() > 4 && text.startsWith(QLatin1String("csv["), Qt::CaseInsensitive)) {
        const QStringView rest = QStringView(text).sliced(4);
        const qsizetype close = rest.indexOf(u']');
        if (close >= 0) {
            m_csv = true;
            m_csvField = ReadLeadingNumber(rest.first(close));
        }
    }
}

// Built on demand and not in the constructor: the plan of a plain alternative holds a setting made
// from that same text, so building plans there would recurse without end.
const std::vector<WhoisMultiLinePlan>& WhoisTokenSetting::multiLinePlans() const
{
    std::call_once(m_plansOnce, [this] {
        for (QStringView piece : splitLines(m_text))
            m_plans.push_back(compilePlan(piece));
    });
    return m_plans;
}

void WhoisTokenSetting::addEdgeLabel(QStringView label)
{
    // An empty label is found at the start of the text, one of white space
    // alone anywhere in it.
    const QStringView core = label.trimmed();
    if (core.isEmpty()) {
        m_edgeLabels.push_back(EdgeLabel{true, QString(), QString()});
        return;
    }
    // Over an edge, the label's part inside the piece starts (ends) with
    // its first (last) character that is no white space.
    EdgeLabel edge;
    // The core is a view into the label, so the pointer difference is its offset. " A " gives the
    // lead "A " and the trail " A".
    if (label.front().isSpace())
        edge.lead = label.sliced(core.data() - label.data()).toString();
    if (label.back().isSpace())
        edge.trail = label.first(core.data() + core.size() - label.data()).toString();
    if (!edge.lead.isEmpty() || !edge.trail.isEmpty())
        m_edgeLabels.push_back(std::move(edge));
}

bool WhoisTokenSetting::staysInside(QStringView whole, qsizetype start, qsizetype end) const
{
    // Where the piece ends together with the whole there is no text beyond, so no label can cross
    // that edge.
    const bool startsInside = start > 0;
    const bool endsInside = end < whole.size();
    for (const EdgeLabel& edge : m_edgeLabels) {
        if (edge.blank) {
            if (startsInside || endsInside)
                return false;
            continue;
        }
        // Compares just the label's part inside the piece, not the white space before it, so the
        // answer may be false although the full label does not stand there.
        if (startsInside && !edge.lead.isEmpty() && whole.sliced(start).startsWith(edge.lead))
            return false;
        if (endsInside && !edge.trail.isEmpty() && whole.first(end).endsWith(edge.trail))
            return false;
    }
    return true;
}

QString ReplaceTokenEscapes(QString text)
{
    text.replace(QLatin1String("{lf}"), QLatin1String("\n"));
    text.replace(QLatin1String("{rf}"), QLatin1String("\r"));
    return text;
}

int ReadLeadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulate in 64 bits and stop growing at the edge of int, so a long
    // run of digits cannot overflow.
    constexpr qint64 kLimit = qint64(std::numeric_limits<int>::max()) + 1;
    // The limit is one above the largest int, so that "-2147483648" keeps its value while the same
    // digits without a sign are held at 2147483647.
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(kLimit, value * 10 + (text[i].unicode() - u'0'));
    if (negative)
        return int(std::max(-value, qint64(std::numeric_limits<int>::min())));
    return int(std::min(value, qint64(std::numeric_limits<int>::max())));
}
