#pragma once

#include <QString>

#include <optional>

class CBINDomainManagerData;
class WhoisTextReader;
struct WhoisChangeValues;

/// Compares a domain's new whois reply with the reply it replaced. Every
/// difference in the compared values (and the user's search text found in
/// the new reply) is one line; the lines of one reply become one pending
/// alert of the table and one entry of the change log.
class WhoisChangeDetector final
{
public:
    WhoisChangeDetector(CBINDomainManagerData& table, WhoisTextReader& reader);

    /// The number of change lines; 0 when nothing changed or when the
    /// previous text is a failed lookup (which says nothing about the
    /// domain). `reply` is one already found to hold whois data; both are
    /// read with the settings of `server`.
    int DetectWhoisChanges(int row, const QString& domain, const QString& previous,
                           const QString& reply, const QString& server);
    /// The same with the compared values of the previous text already read
    /// (absent for a failed lookup), and of the reply when `replyValues`
    /// holds them.
    int DetectWhoisChanges(int row, const QString& domain,
                           const std::optional<WhoisChangeValues>& previous, const QString& reply,
                           const std::optional<WhoisChangeValues>& replyValues,
                           const QString& server);

    /// The change lines of two replies' compared values, in the order they
    /// are tested; `reply` is the new reply's text.
    QString changeLines(const WhoisChangeValues& previous, const WhoisChangeValues& next,
                        const QString& reply, int& count);

private:
    CBINDomainManagerData& m_table;
    WhoisTextReader& m_reader;
};
