#include "lookup/WhoisTokenLanguage.h"

#include "foundation/HtmlHelpers.h"
#include "foundation/TextHelpers.h"
#include "lookup/WhoisReply.h"
#include "lookup/WhoisTextSpans.h"
#include "lookup/WhoisTokenSetting.h"

namespace {

constexpr QStringView kLineTrim = u"- :.";
constexpr QStringView kRestTrim = u"-:. \n\r";
constexpr QStringView kValueTrim = u"\r\n\t";
constexpr QStringView kValueLeadTrim = u"] ";
constexpr int kMaxValuesPerLabel = 8;
constexpr int kMaxLineNumber = 9;

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

/// The value that follows a label; `rest` is the text after the label. The
/// rest is read as if one LF were appended to it (`pendingLf`), without
/// copying it.
QStringView readCandidateLine(QStringView rest)
{
    bool pendingLf = true;
    QStringView line;
    bool probeEmpty = true;
    while (probeEmpty) {
        if (rest.isEmpty() && !pendingLf)
            break;
        const qsizetype end = IndexOfLineBreak(rest);
        if (end < 0 && !pendingLf)
            break;
        if (end < 0) {
            // Only the appended LF is left to end the line.
            line = rest;
            rest = QStringView();
            pendingLf = false;
        } else {
            line = rest.first(end);
            rest = rest.sliced(end + 1);
        }
        probeEmpty = TrimChars(line, u" ").isEmpty();
        line = TrimChars(line, kLineTrim);
        // Trim the rest at both ends; the appended LF is one of the trimmed
        // characters, so it goes first at the end.
        rest = TrimLeadingChars(rest, kRestTrim);
        if (rest.isEmpty()) {
            pendingLf = false;
        } else if (pendingLf) {
            pendingLf = false;
            rest = TrimTrailingChars(rest, kRestTrim);
        }
    }
    return TrimLeadingChars(TrimChars(line, kValueTrim), kValueLeadTrim);
}

/// Field `number` (from 1) of the comma-separated pieces of a one-line text,
/// empty pieces not counted; null when there is no such field or fewer than
/// two pieces.
QStringView csvField(QStringView text, int number)
{
    QStringView found;
    int count = 0;
    for (QStringView piece : text.tokenize(u',', Qt::SkipEmptyParts)) {
        ++count;
        if (count == number)
            found = piece;
    }
    return count > 1 ? found : QStringView();
}

/// Line `number` (from 1) of the non-empty lines of the text, or null.
QStringView nthLine(QStringView text, int number)
{
    int count = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isLineBreak(text[i])) {
            if (i > start && ++count == number)
                return text.sliced(start, i - start);
            start = i + 1;
        }
    }
    return QStringView();
}

/// The text after the first `anchor`, or the whole text when it is missing.
QStringView skipPastIfFound(QStringView text, const WhoisLabel& anchor, const WhoisReply* reply)
{
    const qsizetype at = FindWhoisLabel(text, anchor, reply);
    return at < 0 ? text : text.sliced(at + anchor.text.size());
}

} // namespace

QString ExtractTokenValue(QStringView& text, const WhoisTokenSetting& setting, bool keep,
                          const WhoisReply* reply)
{
    const QStringView original = text;
    // An alternative whose anchor (else label) cannot occur in the text is
    // passed over at once; the anchor's piece of text lies within it.
    const WhoisReply* runs = reply && !setting.isCsv() ? &reply->runsFor(original) : nullptr;
    const WhoisLabelGate* gates = setting.gates().data();
    const size_t count = setting.gates().size();
    const auto next = [&](size_t from) {
        return runs ? runs->firstPassing(gates, count, from) : from;
    };
    bool lastRun = false;
    for (size_t i = next(0); i < count; i = next(i + 1)) {
        lastRun = i + 1 == count;
        text = original;
        const WhoisTokenAlternative& alternative = setting.alternatives()[i];
        if (setting.isCsv()) {
            text = text.trimmed();
            if (!text.contains(u'\n')) {
                const int number = setting.csvField();
                if (number >= 1) {
                    const QStringView field = csvField(text, number);
                    if (!field.isNull())
                        return field.toString();
                }
            }
        }
        if (alternative.hasAnchor) {
            const qsizetype at = FindWhoisLabel(text, alternative.anchor, reply);
            if (at < 0)
                continue;
            text = text.sliced(at + alternative.anchor.text.size());
            if (alternative.lineNumber >= 1 && alternative.lineNumber <= kMaxLineNumber) {
                const QStringView line = nthLine(text, alternative.lineNumber);
                if (!line.isNull())
                    return TrimLeadingChars(line.trimmed(), kValueLeadTrim).toString();
            }
        }
        const qsizetype at = FindWhoisLabel(text, alternative.label, reply);
        if (at < 0)
            continue;
        text = text.sliced(at + alternative.label.text.size());
        const QStringView value = readCandidateLine(text);
        if (keep)
            text = original;
        if (!value.isEmpty())
            return value.toString();
    }
    // Past the last alternative the text is as the last one left it, or
    // whole again when the last one was passed over.
    if (keep || !lastRun)
        text = original;
    return QString();
}

QString ExtractTokenValue(QString& text, const WhoisTokenSetting& setting, bool keep)
{
    QStringView view = text;
    const QString value = ExtractTokenValue(view, setting, keep, nullptr);
    if (view.data() != text.constData() || view.size() != text.size())
        text = view.toString();
    return value;
}

QString ExtractTokenBlock(QStringView text, const WhoisTokenSetting& setting,
                          const WhoisReply* reply)
{
    // An alternative whose label cannot occur in the text is passed over at
    // once, anchor or not: the label is searched within the text.
    const WhoisReply* runs = reply ? &reply->runsFor(text) : nullptr;
    for (const WhoisTokenAlternative& alternative : setting.alternatives()) {
        if (runs && !runs->mayContain(alternative.label))
            continue;
        const QStringView within =
            alternative.hasAnchor ? skipPastIfFound(text, alternative.anchor, reply) : text;
        const qsizetype at = FindWhoisLabel(within, alternative.label, reply);
        if (at < 0)
            continue;
        QStringView block = within.sliced(at + alternative.label.text.size()).trimmed();
        const qsizetype blank = IndexOfBlankLine(block);
        if (blank >= 0)
            block = block.first(blank);
        return block.toString();
    }
    return QString();
}

QString ExtractMultiLineValues(QStringView text, const WhoisTokenSetting& setting,
                               const WhoisReply* reply)
{
    QString out;
    for (const WhoisMultiLinePlan& plan : setting.multiLinePlans()) {
        QStringView within = plan.hasAnchor ? skipPastIfFound(text, plan.anchor, reply) : text;
        if (!plan.multiLine) {
            out = ExtractTokenBlock(text, *plan.block, reply);
            if (!out.isEmpty())
                break;
            continue;
        }
        for (const auto& part : plan.parts) {
            for (int pass = 0; pass < kMaxValuesPerLabel; ++pass) {
                const QString value = ExtractTokenValue(within, *part, false, reply);
                if (value.isEmpty())
                    break;
                if (!out.isEmpty())
                    out += u'\n';
                out += value;
            }
            if (out.isEmpty())
                break;
        }
        if (!out.isEmpty())
            break;
    }
    if (out.isEmpty())
        return out;

    QStringView all = QStringView(out).trimmed();
    const qsizetype blank = all.indexOf(u"\r\n\r\n");
    if (blank >= 0)
        all = all.first(blank);
    QString joined;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= all.size(); ++i) {
        if (i == all.size() || isLineBreak(all[i])) {
            const QStringView line = all.sliced(start, i - start).trimmed();
            if (!line.isEmpty()) {
                if (!joined.isEmpty())
                    joined += u'\n';
                joined += line;
            }
            start = i + 1;
        }
    }
    return joined;
}

bool ExtractValueAfterTokenPair(const QString& text, QString& result, const QString& outerStart,
                                const QString& outerEnd, const QString& innerStart,
                                const QString& innerEnd)
{
    QString section;
    if (!ExtractBetweenRaw(text, outerStart, outerEnd, section)) {
        const qsizetype at = IndexOfNoCase(text, outerStart);
        if (at < 0)
            return false;
        section = text.sliced(at + outerStart.size());
    }
    return ExtractBetweenRaw(section, innerStart, innerEnd, result);
}
