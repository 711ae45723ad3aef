/*
 * Turns a position in the table's view into a row and derives from its cells a state code or a
 * display text. The view holds SIDs, so both public methods go through rowOf first and treat a
 * negative row as nothing to show. The state is the first match in a fixed order of tests, which
 * makes that order the priority of the states. Settings come from a cache that is refilled when
 * the store or its generation changes. Asking for a display text can also write to the table, when
 * an empty "tld" cell is filled.
 */
#include "domaindata/DomainRowDisplay.h"

#include "domaindata/CBINDomainManagerData.h"
#include "domaindata/CellDate.h"
#include "domaindata/DomainTableColumns.h"
#include "foundation/DateHelpers.h"
#include "foundation/StringListUtils.h"
#include "foundation/TextHelpers.h"
#include "platform/Clock.h"
#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "platform/UiServices.h"

#include <cmath>

namespace Col = DomainTableColumns;

namespace {

const QString kDefaultStatusTokens = QStringLiteral(
    "autorenewperiod,redemptionperiod,pendingdelete,serverhold,pendingtransfer,renewperiod");

/// Whole days of a span: rounded by half a second, truncated toward zero.
long long wholeDays(double days)
{
    // Keeps a span that floating-point error left just short of a full day from losing that day:
    // 29.999999 becomes 30, while 29.9 still gives 29.
    const double halfSecond = 0.5 / 86400.0;
    return static_cast<long long>(std::trunc(days + (days >= 0 ? halfSecond : -halfSecond)));
}

// Only the low byte counts, so a cell holding 256 reads as not set.
bool lowByteSet(const OleVariant& value)
{
    return (value.rawBits() & 0xFF) != 0;
}

/// An expiry that is past or lies less than `days` whole days ahead.
bool expiryNear(const OleVariant& cell, const OleDateTime& now, int days)
{
    const OleDateTime expiry = CellDate(cell);
    if (!IsUsableDate(expiry))
        return false;
    // With 30 days, an expiry 29 days and 23 hours ahead is near and one 30 days and 5 hours ahead
    // is not. The first test is needed for a limit of 0, where an expiry half a day ago also gives
    // 0 whole days.
    return expiry <= now || wholeDays(expiry.daysSince(now)) < days;
}

} // namespace

DomainRowDisplay::DomainRowDisplay(std::function<QString(const QString&)> registrarAlias)
    : m_registrarAlias(std::move(registrarAlias))
{
}

// The reference points into the cache, and a later call may refill it.
const DomainRowDisplay::Settings& DomainRowDisplay::settings() const
{
    const std::shared_ptr<ProfileStore> store = ProfileRegistry::application();
    if (store.get() == m_settings.store && store->generation() == m_settings.generation)
        return m_settings;
    m_settings.store = store.get();
    // Noted before the values are read, so a write arriving in between makes the next call read
    // them again.
    m_settings.generation = store->generation();
    m_settings.highlightDays = store->readInt(QStringLiteral("Alert Settings"),
                                              QStringLiteral("Expiry Highlight (Days)"), 30);
    m_settings.registrarExpiryToo =
        store->readInt(QStringLiteral("Settings"),
                       QStringLiteral("Highlight on Registrar Expiry Also"), 1) != 0;
    m_settings.statusTokens.clear();
    SplitString(store->readString(QStringLiteral("Settings"),
                                  QStringLiteral("Domain Status Alert String Tokens"),
                                  kDefaultStatusTokens),
                m_settings.statusTokens, u"\n\r,");
    return m_settings;
}

int DomainRowDisplay::rowOf(const CBINDomainManagerData& table, int viewIndex) const
{
    const auto& view = table.viewSids();
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (viewIndex < 0 || static_cast<size_t>(viewIndex) >= view.size())
        return -1;
    return table.FindRowBySid(view[static_cast<size_t>(viewIndex)]);
}

int DomainRowDisplay::GetRowState(const CBINDomainManagerData& table, int viewIndex,
                                  const QString& column) const
{
    if (column != u"#")
        return None;
    const int row = rowOf(table, viewIndex);
    if (row < 0)
        return None;
    const Settings& s = settings();
    const OleDateTime now = UiServices::clock().now();
    const bool wp = lowByteSet(table.GetValue(row, Col::WriteProtect));
    // Relies on the gaps in the enum: RegistryExpiry goes from 0 to 1, StatusAlert from 11 to 12.
    // LookupFailed and WriteProtected are returned without it.
    const auto state = [wp](int code) { return wp ? code + 1 : code; };

    if (!table.GetString(row, Col::LookupFailure).isEmpty())
        return LookupFailed;
    // Comes before the expiry tests, so expiry dates left in the row of an available name do not
    // decide its state.
    if (EqualsNoCase(table.GetString(row, Col::Availability), u"Available"))
        return state(Available);
    if (expiryNear(table.GetValue(row, Col::RegistryExpiry), now, s.highlightDays))
        return state(RegistryExpiry);
    if (s.registrarExpiryToo &&
        expiryNear(table.GetValue(row, Col::RegistrarExpiry), now, s.highlightDays))
        return state(RegistrarExpiry);
    const QString status = table.GetString(row, Col::Status);
    for (const QString& token : s.statusTokens) {
        if (ContainsNoCase(status, token))
            return state(StatusAlert);
    }
    const OleDateTime lookedUp = CellDate(table.GetValue(row, Col::Lookedup));
    // A lookup time in the future never counts as stale; otherwise 180 whole days are enough.
    if (IsUsableDate(lookedUp) && lookedUp < now && wholeDays(now.daysSince(lookedUp)) >= 180)
        return state(Stale);
    if (lowByteSet(table.GetValue(row, Col::Edited)))
        return state(Edited);
    return wp ? WriteProtected : None;
}

bool DomainRowDisplay::GetCellDisplayText(CBINDomainManagerData& table, int viewIndex,
                                          const QString& column, QString& text,
                                          bool* modified) const
{
    const int row = rowOf(table, viewIndex);
    if (row < 0)
        return false;
    if (column == u"#") {
        text = QString::number(viewIndex + 1);
        return true;
    }
    text = table.GetString(row, column);
    // Returns before the handling of "-1" and "0" below, so the alias function receives the cell
    // text whatever it is.
    if (EqualsNoCase(column, Col::Registrar)) {
        if (m_registrarAlias)
            text = m_registrarAlias(text);
        return true;
    }
    if (text != u"-1" && text != u"0") {
        if (column.size() == 3 && column.startsWith(u"NS")) {
            // Matches three-character headings such as "NS1", in capitals only.
            text = text.toLower();
        } else if (EqualsNoCase(column, Col::Tld) && text.isEmpty()) {
            const QString domain = table.GetString(row, Col::Domain);
            const qsizetype dot = domain.lastIndexOf(u'.');
            if (dot >= 0) {
                // The part after the last dot: "example.co.uk" gives "uk". A name without a dot
                // leaves the cell empty. The result is stored, so the next call finds it there.
                text = domain.mid(dot + 1);
                table.SetString(row, Col::Tld, text);
                // Set but never cleared, so the caller has to start it at false.
                if (modified)
                    *modified = true;
            }
        }
        return true;
    }
    // Only "-1" and "0" get here. Rank and TTL columns show both as blank, and so do columns in
    // square brackets, while a ping time of 0 stays "0" and only -1 reads "Fail".
    if (ContainsNoCase(column, u"alexa") || ContainsNoCase(column, u"ttl"))
        text.clear();
    else if (EqualsNoCase(column, Col::PingTime) && text == u"-1")
        text = QStringLiteral("Fail");
    else if (EqualsNoCase(column, u"US Tm Records") && text == u"-1")
        text = QStringLiteral("E");
    else if (column.startsWith(u'[') && column.endsWith(u']'))
        text.clear();
    return true;
}
