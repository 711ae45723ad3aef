#include "lookup/WhoisReply.h"

#include "lookup/WhoisTokenSetting.h"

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
    const QChar* data = m_text.constData();
    for (qsizetype i = 0; i + 2 < m_text.size(); ++i) {
        const quint16 key = gramKey(data + i);
        m_grams[key >> 6] |= quint64(1) << (key & 63);
    }
}

bool WhoisReply::mayContain(const WhoisLabel& label) const
{
    for (const quint16 key : label.gramKeys)
        if (!(m_grams[key >> 6] & (quint64(1) << (key & 63))))
            return false;
    return true;
}

qsizetype WhoisReply::find(QStringView within, const WhoisLabel& label) const
{
    if (!mayContain(label))
        return -1;
    const QChar* base = m_text.constData();
    const bool inside =
        within.data() >= base && within.data() + within.size() <= base + m_text.size();
    if (!inside || label.text.isEmpty())
        return within.indexOf(label.text);

    const qsizetype start = within.data() - base;
    const qsizetype end = start + within.size();
    auto known = m_known.find(&label);
    if (known == m_known.end() || known->second.text.constData() != label.text.constData() ||
        start < known->second.from || (known->second.found >= 0 && start > known->second.found)) {
        const qsizetype at = QStringView(m_text).indexOf(label.text, start);
        known = m_known.insert_or_assign(&label, Known{label.text, start, at}).first;
    }
    const qsizetype found = known->second.found;
    if (found < 0 || found + label.text.size() > end)
        return -1;
    return found - start;
}

qsizetype FindWhoisLabel(QStringView within, const WhoisLabel& label, const WhoisReply* reply)
{
    return reply ? reply->find(within, label) : within.indexOf(label.text);
}
