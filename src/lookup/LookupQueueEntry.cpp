#include "lookup/LookupQueueEntry.h"

#include <QChar>

#include <functional>

namespace {

const QString kSeparator = QStringLiteral("::");

char32_t foldedCodePoint(char32_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
    return QChar::toCaseFolded(c);
}

/// Feeds the case-folded code points of `text` into `hash`.
void hashFolded(QStringView text, size_t& hash)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        hash = hash * 1099511628211ull ^ foldedCodePoint(c);
    }
}

} // namespace

QString LookupQueueEntry::text() const
{
    return kind + kSeparator + middle + kSeparator + parameter;
}

bool LookupQueueEntry::sameRequest(const LookupQueueEntry& other) const
{
    if (kind.size() == other.kind.size() && middle.size() == other.middle.size())
        return kind.compare(other.kind, Qt::CaseInsensitive) == 0 &&
               middle.compare(other.middle, Qt::CaseInsensitive) == 0 &&
               parameter.compare(other.parameter, Qt::CaseInsensitive) == 0;
    // The parts split differently; the joined texts may still agree.
    return text().compare(other.text(), Qt::CaseInsensitive) == 0;
}

size_t LookupQueueEntry::foldedHash() const
{
    size_t hash = 14695981039346656037ull;
    hashFolded(kind, hash);
    hashFolded(kSeparator, hash);
    hashFolded(middle, hash);
    hashFolded(kSeparator, hash);
    hashFolded(parameter, hash);
    return hash;
}
