#pragma once

#include "lookup/WhoisTokenSetting.h"

#include <QString>
#include <QStringView>

#include <array>
#include <memory>
#include <vector>

/// A whois or flattened RDAP reply prepared for parsing: besides its text it
/// records which runs of three characters occur, so that the search for a
/// label that cannot occur (most labels of the built-in lists, in any given
/// reply) costs a few table lookups instead of a scan of the reply.
///
/// Where a label can occur, its search walks a chain of places instead of
/// scanning the reply. The reply chains the places of its runs by the top
/// bits of their keys, so the walk passes the places of the label's first
/// three characters and those of the other runs that share these bits: a
/// label costs a comparison for each, still far fewer than a scan.
///
/// It also remembers where each label was last found, so the repeated
/// searches of the extractors (the statuses of a reply, its name servers,
/// the labels of a multi-line field) do not scan the same text again.
///
/// Build one per reply and pass it to every extractor; the text is shared,
/// not copied. One thread at a time.
class WhoisReply final
{
public:
    /// A flattened RDAP reply whose final line end was trimmed away (stored
    /// texts are) gets it back: its readers take each value up to a line end.
    explicit WhoisReply(QString text);
    /// A reply whose text is a piece of `whole`'s (a reply cut by cleanup
    /// markers and trimmed): its label searches use the places and the
    /// searches of `whole`, which must outlive it.
    WhoisReply(QString text, const WhoisReply& whole);

    const QString& text() const { return m_text; }
    /// Where this reply's text stands in the text of the outermost whole it
    /// was cut from; -1 when it was not found there (or has no whole).
    qsizetype placeInWhole() const { return m_whole ? m_offset : -1; }
    QStringView view() const { return m_text; }
    /// True for a flattened RDAP reply (see IsRdapText).
    bool isRdap() const { return m_rdap; }

    /// True when the text starts with the line the RDAP transport writes
    /// first: "RDAP: " and the https address asked. Whois replies may speak
    /// of RDAP elsewhere (notices about its deployment) and stay whois.
    static bool IsRdapText(QStringView text);

    /// The first of the `count` gates from `from` on whose keys the
    /// reply's runs all hold; `count` when none. The gates of a setting are
    /// tested in one tight loop: most fail on their first key.
    size_t firstPassing(const WhoisLabelGate* gates, size_t count, size_t from) const
    {
        if (!m_gramsRecorded)
            recordGrams();
        const quint8* seen = m_seen;
        const quint8 round = m_round;
        for (; from < count; ++from) {
            const WhoisLabelGate& gate = gates[from];
            // All three keys at once: most gates fail, on a key no branch
            // could foretell.
            const bool holds = ((seen[gate.slots[0]] ^ round) | (seen[gate.slots[1]] ^ round) |
                                (seen[gate.slots[2]] ^ round)) == 0;
            if (holds || gate.count == 0)
                return from;
        }
        return count;
    }

    /// The reply whose runs tell for `within` which labels cannot occur in
    /// it (see `mayContain`): asked once for the many labels of a setting.
    const WhoisReply& runsFor(QStringView within) const
    {
        return m_whole && holdsView(within) ? *m_whole : *this;
    }

    /// The first position of the label in `within` (a piece of this reply's
    /// text, or any other text), relative to `within`; -1 when absent.
    /// Case-sensitive.
    qsizetype find(QStringView within, const WhoisLabel& label) const
    {
        // Most labels cannot occur: they are turned away here, inline,
        // before any search.
        return mayHold(within, label) ? search(within, label) : -1;
    }
    /// False when the label cannot occur anywhere in the reply. Inline: it
    /// is asked for every label of every setting a reply is read with.
    bool mayContain(const WhoisLabel& label) const
    {
        if (!m_gramsRecorded)
            recordGrams();
        // Most labels fail on one of their first keys, which the label
        // holds in itself.
        for (int i = 0; i < label.leadKeyCount; ++i)
            if (!holdsGram(label.leadKeys[size_t(i)]))
                return false;
        for (size_t i = label.leadKeys.size(); i < label.gramKeys.size(); ++i)
            if (!holdsGram(label.gramKeys[i]))
                return false;
        return true;
    }

    /// False when the phrase cannot occur in the text: one of its runs of
    /// three characters occurs nowhere in it. Case-sensitive. Cheaper than
    /// a scan of the reply for the phrases most replies lack.
    bool mayHoldText(QStringView phrase) const
    {
        const WhoisReply& runs = runsFor(m_text);
        if (!runs.m_gramsRecorded)
            runs.recordGrams();
        for (qsizetype i = 0; i + 3 <= phrase.size(); ++i)
            if (!runs.holdsGram(gramKey(phrase.data() + i)))
                return false;
        return true;
    }

    /// True when the text holds the phrase; the phrases its runs rule out
    /// are not searched for. Case-sensitive.
    bool holdsText(QStringView phrase) const
    {
        return mayHoldText(phrase) && view().contains(phrase);
    }

    /// False when none of the runs of three characters with the given keys
    /// can occur in the text (see `mayHoldText`).
    bool mayHoldAnyRun(const std::vector<quint16>& keys) const
    {
        const WhoisReply& runs = runsFor(m_text);
        if (!runs.m_gramsRecorded)
            runs.recordGrams();
        for (const quint16 key : keys)
            if (runs.holdsGram(key))
                return true;
        return false;
    }

    /// The key of the three characters at `chars`: their 48 bits mixed by
    /// one multiplication, the top 16 bits taken.
    static quint16 gramKey(const QChar* chars)
    {
        return keyOfRun(quint64(chars[0].unicode()) | quint64(chars[1].unicode()) << 16 |
                        quint64(chars[2].unicode()) << 32);
    }

    /// The place of the key in the record of runs (see `firstPassing`).
    static quint16 gramSlot(quint16 key) { return quint16(key >> kGramSlotShift); }

private:
    /// False when `find` cannot find the label: the runs of the text that
    /// answers for `within` lack one of the label's.
    bool mayHold(QStringView within, const WhoisLabel& label) const
    {
        if (m_whole && !label.text.isEmpty() && holdsView(within))
            return m_whole->mayContain(label);
        return mayContain(label);
    }
    bool holdsView(QStringView within) const
    {
        const QChar* base = m_text.constData();
        return within.data() >= base && within.data() + within.size() <= base + m_text.size();
    }
    /// `find` for a label that may occur.
    qsizetype search(QStringView within, const WhoisLabel& label) const;

    /// The record of runs has one byte for four keys, holding the number of
    /// the reply that last had one of them: recording a run is one store,
    /// and the record needs no clearing between replies.
    static constexpr int kGramSlotShift = 2;
    static constexpr size_t kGramSlots = size_t(1) << (16 - kGramSlotShift);
    bool holdsGram(quint16 key) const { return holdsGram(m_seen, m_round, key); }
    static bool holdsGram(const quint8* seen, quint8 round, quint16 key)
    {
        return seen[key >> kGramSlotShift] == round;
    }
    static quint16 keyOfRun(quint64 run) { return quint16((run * 0x9E3779B97F4A7C15ull) >> 48); }

    /// The first position at or after `from` where the label stands in the
    /// text; -1 when none.
    qsizetype findFrom(const WhoisLabel& label, qsizetype from) const;
    /// What is known of one label: no occurrence in [from, found), and one
    /// at `found` (-1: none at or after `from`). `text` shares the label's
    /// characters, so a label made later at the same address (after a
    /// setting was parsed again) is told apart by its own characters.
    struct Known
    {
        QString text;
        qsizetype from = 0;
        qsizetype found = -1;
    };

    QString m_text;
    bool m_rdap = false;
    /// The reply whose text holds this one's at m_offset; null when none.
    const WhoisReply* m_whole = nullptr;
    qsizetype m_offset = 0;
    /// Records the runs of the text in m_seen.
    void recordGrams() const;

    /// The record of runs (in the reply's storage, see below), and the
    /// number that marks this reply's runs in it.
    mutable const quint8* m_seen = nullptr;
    mutable quint8 m_round = 0;
    mutable bool m_gramsRecorded = false;
    /// The positions of the runs of three characters, chained by part of
    /// their key: m_chainHead[c] is the first position of chain c and
    /// m_chainNext[p] the next one after p, in ascending order; -1 ends a
    /// chain. Made in the same pass as m_seen.
    /// They and what is known of each label searched (`Known`) are held in
    /// storage the reply takes from its thread's spares when it first needs
    /// it and gives back when it goes: replies are read one after another,
    /// and fresh storage would cost several large allocations for each.
    class KnownLabels;
    struct Scratch;
    struct ScratchReturn
    {
        void operator()(Scratch* scratch) const;
    };
    static std::vector<std::unique_ptr<Scratch>>& spareScratch();
    Scratch& scratch() const;
    mutable std::unique_ptr<Scratch, ScratchReturn> m_scratch;
    mutable const qint32* m_chainHead = nullptr;
    /// Every entry is written when the runs are recorded: not set first.
    mutable const qint32* m_chainNext = nullptr;
};

/// The first position of the label in the text; with a reply (whose text
/// holds `within`) its record of three-character runs skips hopeless
/// searches. Inline: it is
/// asked for every label of every setting a reply is read with.
inline qsizetype FindWhoisLabel(QStringView within, const WhoisLabel& label,
                                const WhoisReply* reply)
{
    return reply ? reply->find(within, label) : within.indexOf(label.text);
}
