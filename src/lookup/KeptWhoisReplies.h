#pragma once

#include "domaindata/WhoisTextReader.h"

#include <QHash>
#include <QString>

#include <array>
#include <list>
#include <memory>
#include <optional>

class WhoisTokenSettings;

/// The readings of the domains' last stored replies, one per domain and
/// kind, within a fixed budget of bytes: while the budget is exceeded, the
/// reply kept or used longest ago goes. A reply that is gone is read again
/// when it is asked for, which costs time and gives the same reading.
///
/// Each reply counts every text it holds at its full size, also a text it
/// shares with the table's cell, so the budget holds whatever else lets go
/// of those texts. Not thread-safe: the reader guards it.
class KeptWhoisReplies final
{
public:
    /// The compared values of a domain's last stored text of one kind, and
    /// what they were read with.
    struct Reply
    {
        QString raw;
        QString server;
        std::shared_ptr<WhoisTokenSettings> settings;
        quint64 generation = 0;
        WhoisChangeValues values;
        /// The text stored with `raw`, so the same reply stored again (a
        /// lookup that finds nothing new) is not read again. Mostly a piece
        /// of `raw`, kept then as its place in `raw`, not as a second copy.
        qsizetype textFrom = -1;
        qsizetype textLength = 0;
        QString text; ///< only when it is no piece of `raw`
        bool registryReply = false;
        bool withNameServers = false;
        WhoisRowValues row;
        /// The compared values of `raw` itself, when they were asked for.
        std::optional<WhoisChangeValues> rawValues;
    };

    /// The kinds of text a domain stores (registry, registrar).
    static constexpr size_t kKinds = 2;
    /// Some ten thousand replies of a few KB each: a small project keeps
    /// all of its replies, a large one the ones stored last.
    static constexpr qsizetype kDefaultBudget = qsizetype(64) << 20;

    explicit KeptWhoisReplies(qsizetype budgetBytes = kDefaultBudget);

    /// The domain's reply of the kind, now the one used last; null when
    /// none is kept. Valid until the next change; a change to its texts is
    /// counted by `recount`.
    Reply* find(size_t kind, const QString& domain);
    /// Counts the domain's reply of the kind again after its texts changed;
    /// the oldest go while the budget is exceeded.
    void recount(size_t kind, const QString& domain);
    /// Takes the domain's reply of the kind out; absent when none is kept.
    std::optional<Reply> take(size_t kind, const QString& domain);
    /// Keeps `reply` as the domain's of the kind, the newest of all; the
    /// oldest go while the budget is exceeded. A reply that alone exceeds
    /// the budget is not kept (and the domain's older one goes).
    void keep(size_t kind, const QString& domain, Reply&& reply);
    void clear();
    /// Whether the domain's reply of the kind is kept; its place in the
    /// order stays.
    bool contains(size_t kind, const QString& domain) const;

    qsizetype count() const { return qsizetype(m_order.size()); }
    /// What the kept replies count against the budget.
    qsizetype bytes() const { return m_bytes; }
    qsizetype budget() const { return m_budget; }
    /// What keeping `reply` for `domain` counts against the budget.
    static qsizetype bytesOf(const QString& domain, const Reply& reply);

private:
    struct Entry
    {
        QString domain;
        size_t kind = 0;
        qsizetype bytes = 0;
        Reply reply;
    };
    /// The newest first.
    using Order = std::list<Entry>;

    void dropOldestOverBudget();
    void drop(Order::iterator entry);

    qsizetype m_budget;
    qsizetype m_bytes = 0;
    Order m_order;
    /// By kind, then by domain as the row spells it.
    std::array<QHash<QString, Order::iterator>, kKinds> m_index;
};
