/*
 * Finds column positions by name through a hash index whose keys view the characters of the name
 * list. The index must therefore follow the list: adding extends it, copying and renaming rebuild
 * it. Changes to the names also renew the stamp that tells callers their remembered columns are
 * stale.
 */
#include "foundation/CGenericHeadings.h"

#include "foundation/ArchiveReader.h"
#include "foundation/ArchiveWriter.h"

#include <QChar>

#include <algorithm>
#include <atomic>

size_t CGenericHeadings::FoldedHash::operator()(QStringView s) const noexcept
{
    // FNV-1a over case-folded code points, the folding the equality uses.
    size_t h = 1469598103934665603ull;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = s[i].unicode();
        // A surrogate pair is joined and folded as one code point; a lone surrogate is hashed as
        // it stands.
        if (QChar::isHighSurrogate(c) && i + 1 < n && s[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), s[++i].unicode());
        // ASCII folds to lower case; only other characters ask Qt.
        if (c < 0x80)
            c = c >= u'A' && c <= u'Z' ? c + 32 : c;
        else
            c = QChar::toCaseFolded(c);
        // "URL" and "Url" both feed u, r, l here, so equal names get equal hashes.
        h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

quint64 CGenericHeadings::Stamp::next()
{
    static std::atomic<quint64> last{0};
    // One atomic counter serves every table, so two tables never show the same stamp.
    return ++last;
}

CGenericHeadings::CGenericHeadings(const CGenericHeadings& other)
    : m_names(other.m_names), m_arrTypes(other.m_arrTypes)
{
    // The other index is not copied, since its keys view the other list's strings.
    rebuildIndex();
}

CGenericHeadings& CGenericHeadings::operator=(const CGenericHeadings& other)
{
    if (this != &other) {
        m_names = other.m_names;
        m_arrTypes = other.m_arrTypes;
        rebuildIndex();
    }
    m_stamp.bump();
    return *this;
}

int CGenericHeadings::Find(QStringView name) const
{
    if (name.isEmpty())
        return -1;
    const auto it = m_index.find(name);
    return it == m_index.end() ? -1 : it->second;
}

void CGenericHeadings::Add(const QString& name, VARTYPE type)
{
    m_names.append(name);
    // Loading empties the types, so after a load of 5 names the next type lands at position 0, not
    // 5.
    m_arrTypes.push_back(type);
    // The index views the character data, which stays put when the list
    // moves its strings.
    m_index.emplace(QStringView(m_names.last()), static_cast<int>(m_names.size() - 1));
    m_stamp.bump();
}

void CGenericHeadings::SetAt(int index, const QString& name)
{
    m_names[index] = name;
    // The old key viewed the replaced text, and a later duplicate of the old name may now become
    // its first match.
    rebuildIndex();
}

void CGenericHeadings::RemoveAll()
{
    m_names.clear();
    m_arrTypes.clear();
    m_index.clear();
    m_stamp.bump();
}

void CGenericHeadings::rebuildIndex()
{
    m_stamp.bump();
    m_index.clear();
    m_index.reserve(static_cast<size_t>(m_names.size()));
    // emplace keeps an existing key: with "Host" at 1 and "HOST" at 4, both spellings find 1.
    for (int i = 0; i < m_names.size(); ++i)
        m_index.emplace(QStringView(m_names.at(i)), i);
}

void CGenericHeadings::Serialize(ArchiveReader& ar)
{
    RemoveAll();
    const quint32 count = ar.readCount();
    // Each name takes at least its length byte.
    m_names.reserve(static_cast<qsizetype>(std::min<qint64>(count, ar.bytesLeft())));
    for (quint32 i = 0; i < count; ++i) {
        // Indexing name by name keeps those already read findable if a later read throws.
        m_names.append(ar.readString());
        m_index.emplace(QStringView(m_names.last()), static_cast<int>(i));
        m_stamp.bump();
    }
}

void CGenericHeadings::Serialize(ArchiveWriter& ar) const
{
    ar.writeCount(static_cast<quint32>(m_names.size()));
    for (const QString& name : m_names)
        ar.writeString(name);
}
