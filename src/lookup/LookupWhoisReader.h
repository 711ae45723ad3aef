#pragma once

#include "domaindata/WhoisTextReader.h"

#include <QHash>
#include <QMutex>

#include <array>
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
    /// Null arguments follow the current whois profile at every call.
    LookupWhoisReader(std::shared_ptr<WhoisTokenSettings> settings,
                      std::shared_ptr<WhoisServerTable> servers);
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

private:
    /// The compared values of a domain's last stored text of one kind, and
    /// what they were read with.
    struct StoredReply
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

    std::shared_ptr<WhoisTokenSettings> settings() const;
    static QStringView keptText(const StoredReply& kept);
    /// `at`: where the text stands in the entry's raw text, -1 when unknown.
    static void keepText(StoredReply& entry, const QString& text, qsizetype at);
    /// The kept reading of the domain's last stored text of the kind when
    /// it was this very text, read the same way with the same settings.
    std::optional<StoredReply> sameStoredReply(size_t slot, const QString& domain,
                                               const QString& raw, const QString& text,
                                               const QString& server,
                                               const std::shared_ptr<WhoisTokenSettings>& tokens,
                                               quint64 generation, bool registryReply,
                                               bool withNameServers, bool withRawValues);
    /// readRowValues of `reply`, made from `text`. With `change`, the
    /// compared values of the text are read too.
    WhoisRowValues read(const WhoisReply& reply, const QString& text, const QString& server,
                        bool registryReply, bool withNameServers, WhoisChangeValues* change);

    std::shared_ptr<WhoisTokenSettings> m_settings;
    std::shared_ptr<WhoisServerTable> m_servers;
    QMutex m_storedMutex;
    /// By kind (registry, registrar), then by domain as the row spells it.
    std::array<QHash<QString, StoredReply>, 2> m_stored;
    /// The entry the last `readStoredReply` replaced: the values of the
    /// text being replaced, which the change detection asks for next.
    StoredReply m_replaced;
    QString m_replacedDomain;
    size_t m_replacedSlot = 0;
};
