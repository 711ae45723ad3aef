#include "domaindata/WhoisChangeDetector.h"

#include "domaindata/CBINDomainManagerData.h"
#include "domaindata/DomainChangeLog.h"
#include "domaindata/DomainTableColumns.h"
#include "domaindata/WhoisTextReader.h"
#include "foundation/DateHelpers.h"
#include "foundation/StringListUtils.h"
#include "foundation/TextHelpers.h"
#include "platform/ProfileDerivedValue.h"

#include <algorithm>

namespace {

/// Appends the parts with one growth of the text: an alert is made of many
/// short parts.
void appendParts(QString& text, std::initializer_list<QStringView> parts)
{
    qsizetype size = 0;
    for (const QStringView part : parts)
        size += part.size();
    const qsizetype at = text.size();
    text.resize(at + size);
    QChar* out = text.data() + at;
    for (const QStringView part : parts)
        out = std::copy(part.begin(), part.end(), out);
}

/// The texts joined into one, allocated once.
QString joined(std::initializer_list<QStringView> parts)
{
    QString text;
    appendParts(text, parts);
    return text;
}

/// Appends the parts to the lines, made room for once when the first line
/// comes: a reply without changes allocates nothing.
void appendLine(QString& lines, std::initializer_list<QStringView> parts)
{
    // A few lines of short values each.
    constexpr qsizetype kTypicalLines = 512;
    if (lines.isEmpty())
        lines.reserve(kTypicalLines);
    appendParts(lines, parts);
}

/// The parts of the user's search text worth searching for (parts of two
/// characters or fewer are skipped), split again only when the application
/// profile has changed since, not on every compared reply.
QStringList searchParts()
{
    static ProfileDerivedValue<QStringList> kept([](ProfileStore& store) {
        const QString text =
            store.readString(QStringLiteral("Alert Settings"), QStringLiteral("Whois Search Text"))
                .trimmed();
        QStringList raw;
        if (!text.isEmpty())
            SplitString(text, raw, u"|");
        QStringList parts;
        for (const QString& part : std::as_const(raw)) {
            const QString trimmed = part.trimmed();
            if (trimmed.size() > 2)
                parts << trimmed;
        }
        return parts;
    });
    return kept.get();
}

/// The first part of the user's search text that the reply holds, in any
/// letter case.
QString foundSearchPart(const QString& reply)
{
    const QStringList parts = searchParts();
    for (const QString& part : parts) {
        if (ContainsNoCase(reply, part))
            return part;
    }
    return QString();
}

} // namespace

WhoisChangeDetector::WhoisChangeDetector(CBINDomainManagerData& table, WhoisTextReader& reader)
    : m_table(table), m_reader(reader)
{
}

int WhoisChangeDetector::DetectWhoisChanges(int row, const QString& domain, const QString& previous,
                                            const QString& reply, const QString& server)
{
    if (m_reader.isFailedLookupText(previous))
        return 0;
    return DetectWhoisChanges(row, domain, m_reader.readChangeValues(previous, server), reply,
                              std::nullopt, server);
}

int WhoisChangeDetector::DetectWhoisChanges(int row, const QString& domain,
                                            const std::optional<WhoisChangeValues>& previous,
                                            const QString& reply,
                                            const std::optional<WhoisChangeValues>& replyValues,
                                            const QString& server)
{
    if (!previous)
        return 0;
    int count = 0;
    const QString lines = changeLines(
        *previous, replyValues ? *replyValues : m_reader.readChangeValues(reply, server), reply,
        count);
    if (count > 0) {
        const QString alert =
            joined({u"Domain: ", domain, u", Lookup: ",
                    m_table.GetString(row, DomainTableColumns::Lookedup), u"\r\n", lines, u"\r\n"});
        m_table.alerts().AddAlert(alert);
        DomainChangeLog::AppendToChangeLog(alert);
    }
    return count;
}

QString WhoisChangeDetector::changeLines(const WhoisChangeValues& a, const WhoisChangeValues& b,
                                         const QString& reply, int& count)
{
    QString lines;
    count = 0;
    const auto add = [&](std::initializer_list<QStringView> parts) {
        appendLine(lines, parts);
        ++count;
    };
    const auto oldNew = [&](QStringView what, QStringView before, QStringView after) {
        add({what, u" Different (Old:", before, u", New:", after, u")\r\n"});
    };
    const QString part = foundSearchPart(reply);
    if (!part.isEmpty())
        add({u"Search Token Found in Raw Whois (", part, u")\r\n"});
    if (a.registrar != b.registrar)
        oldNew(u"Registrars", a.registrar, b.registrar);
    if (a.status != b.status)
        oldNew(u"Status", a.status, b.status);
    if (a.owner != b.owner)
        oldNew(u"Owner", a.owner, b.owner);
    if (a.adminEmail != b.adminEmail)
        oldNew(u"Admin", a.adminEmail, b.adminEmail);
    if (a.registrantEmail != b.registrantEmail)
        oldNew(u"Registrant Email", a.registrantEmail, b.registrantEmail);
    if (a.nameServers != b.nameServers)
        add({u"Name Servers Different\r\n"});
    const auto date = [&](QStringView what, const OleDateTime& x, const OleDateTime& y) {
        if (CompareDates(x, y) != 0)
            oldNew(what, FormatDate(x), FormatDate(y));
    };
    date(u"Expiry", a.expiry, b.expiry);
    date(u"Creation Dates", a.created, b.created);
    date(u"Updated Dates", a.updated, b.updated);
    return lines;
}
