/*
 * Picks single words out of free text by scanning it once and returning a copy of the first word
 * that passes a test. The phone and mail searches share one scanner and differ in their test; the
 * host search has its own loop with fewer separators. Status values are shortened in place
 * instead.
 */
#include "lookup/WhoisWords.h"

#include "foundation/TextHelpers.h"
#include "lookup/DnsResolver.h"
#include "lookup/WhoisTextSpans.h"

namespace {

constexpr QStringView kWordSeparators = u"\t \r\n:,#()[]<>";

/// The host of the page that explains EPP status codes; status values carry
/// links to it. Tried with and without the "www." prefix, https first.
constexpr QStringView kEppStatusLinks[] = {
    u"https://www.icann.org/epp",
    u"http://www.icann.org/epp",
    u"http://icann.org/epp",
    u"https://icann.org/epp",
};

template <typename Accept> QString firstWord(QStringView text, Accept accept)
{
    qsizetype start = 0;
    // Runs one step past the last character so that a word ending with the text is tested too.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || IsOneOf(text[i], kWordSeparators)) {
            const QStringView word = text.sliced(start, i - start);
            if (!word.isEmpty() && accept(word))
                return word.toString();
            start = i + 1;
        }
    }
    return QString();
}

} // namespace

QString FirstHostNameWord(QStringView text)
{
    const QStringView trimmed = TrimChars(text, u"\r\n \t");
    qsizetype start = 0;
    for (qsizetype i = 0; i <= trimmed.size(); ++i) {
        if (i == trimmed.size() || trimmed[i] == u' ' || trimmed[i] == u'\t') {
            const QStringView word = trimmed.sliced(start, i - start);
            if (!word.isEmpty() && !IsIpv4Text(word.toString()) && word.contains(u'.'))
                return word.toString();
            start = i + 1;
        }
    }
    return QString();
}

QString FirstPhoneWord(QStringView text)
{
    return firstWord(text, [](QStringView word) { return IsPhoneNumber(word); });
}

QString FirstEmailWord(QStringView text)
{
    // The "@" may not come first: "a@b" passes, "@b" does not.
    return firstWord(text, [](QStringView word) { return word.indexOf(u'@') > 0; });
}

void StripEppStatusLinks(QString& status)
{
    // "ok (" followed by a link is cut to "ok (", and the trim below leaves "ok".
    for (const QStringView link : kEppStatusLinks) {
        const qsizetype at = status.indexOf(link);
        if (at >= 0)
            status.truncate(at);
    }
    // Copied only when something was trimmed: most statuses are kept whole.
    const QStringView kept = TrimChars(status, u"\r\n()- \t");
    // Trimming can only shorten, so equal sizes mean equal text.
    if (kept.size() != status.size())
        status = kept.toString();
}
