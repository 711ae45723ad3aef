#include "lookup/WhoisReply.h"

#include "lookup/WhoisTokenSetting.h"

#include <algorithm>
#include <limits>

namespace {

// Positions are bucketed by the top 8 bits of their gram key: few buckets
// make the index quick to build, and a bucket still holds few places.
constexpr int kBucketShift = 8;
constexpr size_t kBuckets = size_t(1) << (16 - kBucketShift);

} // namespace

bool WhoisReply::IsRdapText(QStringView text)
{
    if (!text.startsWith(u"RDAP: "))
        return false;
    const qsizetype end = text.indexOf(u'\n');
    return (end < 0 ? text : text.first(end)).contains(u"https://", Qt::CaseInsensitive);
}

WhoisReply::WhoisReply(QString text) : m_text(std::move(text))
{
    m_rdap = IsRdapText(m_text);
    if (m_rdap && !m_text.endsWith(u'\n'))
        m_text += u'\n';
    recordGrams();
}

void WhoisReply::recordGrams() const
{
    const QChar* data = m_text.constData();
    const qsizetype grams = std::max<qsizetype>(m_text.size() - 2, 0);
    m_keys.resize(size_t(grams));
    for (qsizetype i = 0; i < grams; ++i) {
        const quint16 key = gramKey(data + i);
        m_keys[size_t(i)] = key;
        m_grams[key >> 6] |= quint64(1) << (key & 63);
    }
    m_gramsRecorded = true;
}

WhoisReply::WhoisReply(QString text, const WhoisReply& whole) : m_text(std::move(text))
{
    m_rdap = IsRdapText(m_text);
    if (m_rdap && !m_text.endsWith(u'\n'))
        m_text += u'\n';
    // Its own record of runs is made only when a search outside its text
    // asks for it.
    // A trimmed piece usually starts where the whole's leading blanks end;
    // any place with the same characters serves as well.
    const QStringView all = whole.m_text;
    qsizetype at = all.trimmed().data() - all.data();
    if (at < 0 || all.size() - at < m_text.size() || all.sliced(at, m_text.size()) != m_text)
        at = all.indexOf(m_text);
    if (at >= 0) {
        m_whole = whole.m_whole ? whole.m_whole : &whole;
        m_offset = at + (whole.m_whole ? whole.m_offset : 0);
    } else {
        recordGrams();
    }
}

void WhoisReply::indexPositions() const
{
    // A counting sort of the positions by bucket; filled from the end, so
    // each bucket comes out in ascending order.
    if (!m_gramsRecorded)
        recordGrams();
    const qsizetype grams = qsizetype(m_keys.size());
    m_bucketStart.assign(kBuckets + 1, 0);
    for (const quint16 key : m_keys)
        ++m_bucketStart[key >> kBucketShift];
    for (size_t b = 1; b < kBuckets; ++b)
        m_bucketStart[b] += m_bucketStart[b - 1];
    m_bucketStart[kBuckets] = qint32(grams);
    m_positions.resize(size_t(grams));
    for (qsizetype i = grams - 1; i >= 0; --i)
        m_positions[size_t(--m_bucketStart[m_keys[size_t(i)] >> kBucketShift])] = qint32(i);
}

qsizetype WhoisReply::findFrom(const WhoisLabel& label, qsizetype from) const
{
    const qsizetype length = label.text.size();
    if (length < 3 || m_text.size() < 3 || m_text.size() > std::numeric_limits<qint32>::max())
        return QStringView(m_text).indexOf(label.text, from);
    if (m_bucketStart.empty())
        indexPositions();
    const size_t bucket = label.firstGram >> kBucketShift;
    const auto first = m_positions.begin() + m_bucketStart[bucket];
    const auto last = m_positions.begin() + m_bucketStart[bucket + 1];
    const QChar* data = m_text.constData();
    const QChar* wanted = label.text.constData();
    const qsizetype size = m_text.size();
    for (auto at = std::lower_bound(first, last, qint32(from)); at != last; ++at) {
        const qsizetype p = *at;
        if (p + length <= size && std::equal(wanted, wanted + length, data + p))
            return p;
    }
    return -1;
}

qsizetype WhoisReply::find(QStringView within, const WhoisLabel& label) const
{
    const QChar* base = m_text.constData();
    const bool inside =
        within.data() >= base && within.data() + within.size() <= base + m_text.size();
    if (m_whole && inside && !label.text.isEmpty()) {
        // Most labels of a setting cannot occur: the whole's runs say so
        // here already.
        if (!m_whole->mayContain(label))
            return -1;
        // The same characters in the whole's text give the same answer; the
        // whole's runs include this text's.
        const QStringView same(m_whole->m_text.constData() + m_offset + (within.data() - base),
                               within.size());
        return m_whole->find(same, label);
    }
    if (!mayContain(label))
        return -1;
    if (!inside || label.text.isEmpty())
        return within.indexOf(label.text);

    const qsizetype start = within.data() - base;
    const qsizetype end = start + within.size();
    Known& known = m_known[&label];
    if (known.text.constData() != label.text.constData() || start < known.from ||
        (known.found >= 0 && start > known.found))
        known = Known{label.text, start, findFrom(label, start)};
    const qsizetype found = known.found;
    if (found < 0 || found + label.text.size() > end)
        return -1;
    return found - start;
}

qsizetype FindWhoisLabel(QStringView within, const WhoisLabel& label, const WhoisReply* reply)
{
    return reply ? reply->find(within, label) : within.indexOf(label.text);
}
