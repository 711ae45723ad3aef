#include "lookup/WhoisReply.h"

#include "lookup/WhoisTokenSetting.h"

WhoisReply::WhoisReply(QString text)
    : m_text(std::move(text))
{
    m_rdap = m_text.contains(QLatin1String("RDAP: "));
    const QChar* data = m_text.constData();
    for (qsizetype i = 0; i + 1 < m_text.size(); ++i) {
        const quint16 key = pairKey(data[i], data[i + 1]);
        m_pairs[key >> 6] |= quint64(1) << (key & 63);
    }
}

bool WhoisReply::mayContain(const WhoisLabel& label) const
{
    for (const quint16 key : label.pairKeys)
        if (!(m_pairs[key >> 6] & (quint64(1) << (key & 63))))
            return false;
    return true;
}

qsizetype WhoisReply::find(QStringView within, const WhoisLabel& label) const
{
    if (!mayContain(label))
        return -1;
    return within.indexOf(label.text);
}

qsizetype FindWhoisLabel(QStringView within, const WhoisLabel& label, const WhoisReply* reply)
{
    return reply ? reply->find(within, label) : within.indexOf(label.text);
}
