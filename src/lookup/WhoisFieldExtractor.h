#pragma once

#include "lookup/WhoisTokenSettings.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

class WhoisReply;
class WhoisTokenSetting;

/// Reads the fields of a whois or flattened RDAP reply with the token
/// settings of the server that answered (its own settings, else the built-in
/// lists): single values, blocks, multi-line values, name servers, phone
/// numbers, e-mail addresses, statuses and the owner; and cuts a reply down
/// with the server's cleanup markers.
///
/// Keeps the parsed settings of the server it last read for while the
/// settings stay unchanged, so the many fields of a reply do not each look
/// their setting up under the settings' lock: build one per reading, for one
/// thread at a time (they are cheap).
class WhoisFieldExtractor final
{
public:
    explicit WhoisFieldExtractor(std::shared_ptr<WhoisTokenSettings> settings);
    /// An extractor over the current whois profile's settings.
    static WhoisFieldExtractor current();

    const std::shared_ptr<WhoisTokenSettings>& settings() const { return m_settings; }

    /// The value after the first label of the server's setting of
    /// `tokenKey` (else of built-in list `listNumber`); the reply is kept.
    QString ExtractWhoisField(const WhoisReply& reply, const QString& server,
                              const QString& tokenKey, int listNumber) const;
    /// The block after the first label of that setting (up to a blank line).
    QString ExtractWhoisBlock(const WhoisReply& reply, const QString& server,
                              const QString& tokenKey, int listNumber) const;
    /// The values of a multi-line setting, one per line.
    QString ExtractMultiLineField(const WhoisReply& reply, const QString& server,
                                  const QString& tokenKey, int listNumber) const;

    /// Appends the name servers of the reply to `list` (not emptied first):
    /// every "ldhName" of an RDAP reply; otherwise the values of the name
    /// server labels, and when they give only one, host names from the lines
    /// after it up to four in all. Names keep their case; repeats stay.
    /// Returns the list's count.
    int ExtractNameServers(const WhoisReply& reply, const QString& server, QStringList& list) const;
    /// A phone number: the value of `tokenKey` when it is one as a whole,
    /// else the first phone number in the block of that key (list
    /// `blockList`).
    QString ExtractWhoisPhone(const WhoisReply& reply, const QString& server,
                              const QString& tokenKey, int valueList, int blockList) const;
    /// An e-mail address: the first in the value of `tokenKey`, else the
    /// first in its block.
    QString ExtractWhoisEmail(const WhoisReply& reply, const QString& server,
                              const QString& tokenKey, int listNumber) const;
    /// The statuses of the reply (at most 8, links to the EPP status page
    /// removed), sorted by code unit, each once, joined with ","; appended to
    /// `result`, which is returned. `first`, when given, gets the first value
    /// as read, which is ExtractWhoisField's value of the status setting.
    QString ExtractWhoisStatus(const WhoisReply& reply, const QString& server, QString& result,
                               QString* first = nullptr) const;
    /// The registrant's name. A bracketed handle in a reply of the registrar
    /// that writes handles there is replaced by the name two lines below it.
    /// `field`, when given, gets ExtractWhoisField's value of the owner
    /// setting, read on the way.
    QString ExtractWhoisOwner(const WhoisReply& reply, const QString& server,
                              QString* field = nullptr) const;

    /// Cuts the text with the server's cleanup markers: "Cleanup Token-2"
    /// cuts what follows it, then "Cleanup Token-1" what precedes it, each
    /// only when more than 255 characters remain. The text is trimmed and
    /// returned.
    QString ApplyCleanupTokens(QString& text, const QString& server) const;

    /// The server's parsed setting of the token key (else of the built-in
    /// list); the server's settings are found once while it stays the same.
    std::shared_ptr<const WhoisTokenSetting> setting(const QString& server, const QString& tokenKey,
                                                     int listNumber) const;

private:
    /// The setting as `setting` finds it, held by this extractor: valid
    /// until its next ask for a setting.
    const std::shared_ptr<const WhoisTokenSetting>& heldSetting(const QString& server,
                                                                const QString& tokenKey,
                                                                int listNumber) const;
    const WhoisTokenSetting& settingOf(const QString& server, const QString& tokenKey,
                                       int listNumber) const
    {
        return *heldSetting(server, tokenKey, listNumber);
    }
    QString field(QStringView within, const WhoisReply& reply, const QString& server,
                  const QString& tokenKey, int listNumber) const;
    int rdapNameServers(const QString& reply, QStringList& list) const;

    std::shared_ptr<WhoisTokenSettings> m_settings;
    /// The settings of the server last asked for, as parsed while the store
    /// was at m_generation.
    mutable QString m_server;
    mutable std::shared_ptr<const WhoisTokenSettings::ServerSettings> m_serverSettings;
    mutable quint64 m_generation = 0;
    /// Where the search of m_serverSettings starts: after the entry found
    /// last, as a reading asks for its settings in about the order they
    /// were first parsed.
    mutable size_t m_nextEntry = 0;
    /// The setting last parsed anew, held for `heldSetting`.
    mutable std::shared_ptr<const WhoisTokenSetting> m_parsed;
};
