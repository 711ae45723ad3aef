#pragma once

#include <QString>
#include <QStringView>

#include <array>

struct WhoisLabel;

/// A whois or flattened RDAP reply prepared for parsing: besides its text it
/// records which pairs of adjacent characters occur, so that the search for
/// a label that cannot occur (most labels of the built-in lists, in any
/// given reply) costs a few bit tests instead of a scan of the reply.
///
/// Build one per reply and pass it to every extractor; the text is shared,
/// not copied.
class WhoisReply final
{
public:
    explicit WhoisReply(QString text);

    const QString& text() const { return m_text; }
    QStringView view() const { return m_text; }
    /// True for a flattened RDAP reply, which holds "RDAP: ".
    bool isRdap() const { return m_rdap; }

    /// The first position of the label in `within`, which must be a piece of
    /// this reply's text; -1 when absent. Case-sensitive.
    qsizetype find(QStringView within, const WhoisLabel& label) const;
    /// False when the label cannot occur anywhere in the reply.
    bool mayContain(const WhoisLabel& label) const;

    /// The key of a pair of adjacent characters (distinct for ASCII pairs).
    static quint16 pairKey(QChar first, QChar second)
    {
        return quint16(first.unicode() * 131u + second.unicode());
    }

private:
    QString m_text;
    bool m_rdap = false;
    std::array<quint64, 1024> m_pairs{};
};

/// The first position of the label in the text; with a reply (whose text
/// holds `within`) its pair record skips hopeless searches.
qsizetype FindWhoisLabel(QStringView within, const WhoisLabel& label, const WhoisReply* reply);
