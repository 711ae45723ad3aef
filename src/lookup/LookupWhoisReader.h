#pragma once

#include "domaindata/WhoisTextReader.h"
#include "lookup/KeptWhoisReplies.h"

#include <QMutex>

#include <memory>
#include <optional>

class WhoisServerTable;
class WhoisTokenSettings;
class WhoisReply;

/// Reads whois and flattened RDAP replies for the domain table with the
/// token settings of the server that answered, as the current whois profile
/// has them: the server table names a domain's registry server, the
/// referral names the registrar's, and the field extractors, the date parser
/// and the availability decision give the row values.
class LookupWhoisReader final : public WhoisTextReader
{
public:
    /// Null arguments follow the current whois profile at every call. The
    /// readings of stored replies are kept within `keptReplyBudget` bytes.
    LookupWhoisReader(std::shared_ptr<WhoisTokenSettings> settings,
                      std::shared_ptr<WhoisServerTable> servers,
                      qsizetype keptReplyBudget = KeptWhoisReplies::kDefaultBudget);
    /// A reader that follows the current whois profile, also when the user
    /// switches it.
    static std::shared_ptr<LookupWhoisReader> current();

    QString registryServer(const QString& domain) override;
    QString registrarServer(const QString& registryText, const QString& registryServer) override;
    QString cleanText(const QString& text, const QString& server) override;
    WhoisRowValues readRowValues(const QString& text, const QString& server, bool registryReply,
                                 bool withNameServers) override;
    WhoisChangeValues readChangeValues(const QString& text, const QString& server) override;
    /// Reads the compared values in the same pass when the row and the
    /// change detection read with one server, and keeps them for the
    /// domain's next store of the kind. The raw text and its cut piece share
    /// their label searches.
    WhoisRowValues readStoredReply(const QString& domain, int kind, const QString& raw,
                                   const QString& text, const QString& server,
                                   const QString& changeServer, bool registryReply,
                                   bool withNameServers,
                                   std::optional<WhoisChangeValues>* rawValues) override;
    /// The values kept when `raw` was stored, while the server and the
    /// settings they were read with are unchanged; read again otherwise.
    std::optional<WhoisChangeValues> previousChangeValues(const QString& domain, int kind,
                                                          const QString& raw,
                                                          const QString& server) override;
    /// Also true for a server's refusal to answer for now: it holds no data
    /// of the domain either.
    bool isFailedLookupText(QStringView text) const override;
    void forgetStoredReplies() override;
    /// Replies whose compared values are kept, of both kinds.
    qsizetype keptReplyCount();
    /// What the kept replies count against their budget.
    qsizetype keptReplyBytes();
    /// Whether the domain's last stored reply of the kind is kept.
    bool keepsReplyOf(const QString& domain, int kind);

private:
    using StoredReply = KeptWhoisReplies::Reply;

    std::shared_ptr<WhoisTokenSettings> settings() const;
    static QStringView keptText(const StoredReply& kept);
    /// `at`: where the text stands in the entry's raw text, -1 when unknown.
    static void keepText(StoredReply& entry, const QString& text, qsizetype at);
    /// The row values of the kept reading of the domain's last stored text
    /// of the kind when it was this very text, read the same way with the
    /// same settings (with the raw text's values in `rawValues`, when asked
    /// for); the reading then stays kept as this store's.
    std::optional<WhoisRowValues>
    keptReading(size_t slot, const QString& domain, const QString& raw, const QString& text,
                const QString& server, const std::shared_ptr<WhoisTokenSettings>& tokens,
                quint64 generation, bool registryReply, bool withNameServers,
                std::optional<WhoisChangeValues>* rawValues);
    /// readRowValues of `reply`, made from `text`. With `change`, the
    /// compared values of the text are read too.
    WhoisRowValues read(const WhoisReply& reply, const QString& text, const QString& server,
                        bool registryReply, bool withNameServers, WhoisChangeValues* change);

    std::shared_ptr<WhoisTokenSettings> m_settings;
    std::shared_ptr<WhoisServerTable> m_servers;
    QMutex m_storedMutex;
    KeptWhoisReplies m_kept;
    /// The entry the last `readStoredReply` replaced: the values of the
    /// text being replaced, which the change detection asks for next.
    StoredReply m_replaced;
    QString m_replacedDomain;
    size_t m_replacedSlot = 0;
};
