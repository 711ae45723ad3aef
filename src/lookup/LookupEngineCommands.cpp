// The lookup commands and the automatic scan of the lookup engine.

#include "lookup/LookupEngine.h"

#include "domaindata/LookupDueTest.h"
#include "foundation/DateHelpers.h"
#include "lookup/LookupCommandTable.h"
#include "lookup/LookupDocument.h"
#include "lookup/LookupKindMask.h"
#include "lookup/LookupShell.h"
#include "platform/Clock.h"
#include "platform/MessagePrompter.h"
#include "platform/ProgressReporter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"

#include <algorithm>
#include <iterator>

namespace {

/// From this many rows on, queueing shows a progress dialog.
constexpr int kProgressFromRows = 101;

const QString kAlertSettings = QStringLiteral("Alert Settings");

int alertSetting(const char16_t* key, int defaultValue)
{
    return GetProfileInt(kAlertSettings, QString::fromUtf16(key), defaultValue);
}

/// The whois lookups a command left out, by reason.
struct SkippedWhois
{
    int recent = 0;
    int writeProtected = 0;
    /// Held by the retry delay after a failed lookup, with the time the
    /// last of them will be asked again.
    int failed = 0;
    OleDateTime lastRetry;

    bool any() const { return recent + writeProtected + failed > 0; }
    int total() const { return recent + writeProtected + failed; }
};

/// Counts a domain whose whois lookup the due test left out, by reason.
void countSkippedWhois(const LookupDocument* document, const QString& domain, int interval,
                       const OleDateTime& now, SkippedWhois& skipped)
{
    if (document && document->IsWriteProtected(domain)) {
        ++skipped.writeProtected;
        return;
    }
    const std::optional<OleDateTime> retry =
        document ? document->failedLookupRetryAt(domain, interval, now) : std::nullopt;
    if (!retry) {
        ++skipped.recent;
        return;
    }
    ++skipped.failed;
    if (skipped.failed == 1 || *retry > skipped.lastRetry)
        skipped.lastRetry = *retry;
}

/// One message for the whois lookups left out, each reason with its own
/// text. Every reason opens with "The" when the command queued none of its
/// lookups, else with "Some".
void showSkippedMessage(const SkippedWhois& skipped, int retryDelayMinutes, int total)
{
    QStringList parts;
    const QString opening =
        skipped.total() < total ? QStringLiteral("Some ") : QStringLiteral("The ");
    if (skipped.recent > 0)
        parts << opening +
                     QStringLiteral("whois lookups were cancelled because the domains were very "
                                    "recently checked. Please use the 'App Settings' to configure "
                                    "the 'Lookup Interval' if you want to change this behaviour.");
    if (skipped.failed > 0)
        parts << opening +
                     QStringLiteral("whois lookups were cancelled because the last lookup of the "
                                    "domains failed. They will be asked again %1 minutes after "
                                    "the failure, by %2 at the latest.")
                         .arg(retryDelayMinutes)
                         .arg(FormatDateTime(skipped.lastRetry));
    if (skipped.writeProtected > 0)
        parts << opening +
                     QStringLiteral("whois lookups were cancelled because the domains are "
                                    "write-protected. Remove the write protection to look them "
                                    "up again.");
    UiServices::prompter().showMessage(parts.join(QStringLiteral("\n\n")), QString(),
                                       MessageButtons::Ok, MessageIcon::Information);
}

} // namespace

bool LookupEngine::QueueLookupsForDomains(bool all, quint32 mask)
{
    m_shell.postPendingNews();
    if (mask == 0)
        return true;
    // The names are taken once: the list may be rebuilt while the progress
    // dialog lets events through.
    const std::optional<QStringList> names = m_shell.listedDomains(all);
    if (!names)
        return true;
    const int total = static_cast<int>(names->size());
    std::unique_ptr<ProgressReporter> progress;
    if (total >= kProgressFromRows) {
        progress = UiServices::makeProgress();
        if (progress && progress->start(QStringLiteral("Adding Domains To Lookup Queue"))) {
            progress->setStatus(QStringLiteral("Adding Domains To Lookup Queue"));
            progress->setPercent(0);
        } else {
            progress.reset();
        }
    }
    SkippedWhois skipped;
    const int perDomain = (mask & LookupKindMask::kWhois ? 1 : 0) +
                          (mask & LookupKindMask::kWhoisNow ? 1 : 0) +
                          (mask & LookupKindMask::kDns ? 1 : 0);
    m_queue.reserve(size_t(m_queue.count()) + size_t(total) * size_t(perDomain));
    // The user picked the highlighted domains: a failed lookup among them is
    // asked again at once. A walk over every row leaves it its retry delay.
    m_walk.emplace(lookupIntervalMinutes(), UiServices::clock().now(),
                   all ? LookupDocument::FailedLookup::RetryAfterDelay
                       : LookupDocument::FailedLookup::RetryAtOnce);
    for (int i = 0; i < total; ++i) {
        const QString& domain = (*names)[i];
        if (mask == LookupKindMask::kWhois) {
            if (!QueueWhoisLookup(domain, QStringLiteral("auto"), false, false))
                countSkippedWhois(m_shell.activeDocument(), domain, whoisDueInterval(),
                                  m_walk->now(), skipped);
        } else {
            QueueChecksForDomain(domain, mask);
        }
        if (progress) {
            progress->setPercent(int(qint64(i) * 100 / total));
            if (progress->takeCancel())
                break;
        }
    }
    const int retryDelay = std::min(LookupDueTest::kRetryDelayMinutes, whoisDueInterval());
    m_walk.reset();
    m_queue.shrinkToFit();
    if (progress)
        progress->finish();
    if (skipped.any())
        showSkippedMessage(skipped, retryDelay, total);
    return true;
}

int LookupEngine::whoisDueInterval() const
{
    return dueIntervalMinutes(whoisCheck(QStringLiteral("auto"), false, false));
}

void LookupEngine::QueueChecksForDomain(const QString& domain, quint32 mask)
{
    const QString automatic = QStringLiteral("auto");
    const DueCheck checks[] = {whoisCheck(automatic, false, false),
                               whoisCheck(automatic, true, true), dnsCheck(false)};
    const bool wanted[] = {(mask & LookupKindMask::kWhois) != 0,
                           (mask & LookupKindMask::kWhoisNow) != 0,
                           (mask & LookupKindMask::kDns) != 0};
    // Each entry's place in the queue's index is fetched while the due
    // tests run: in a walk over a large project it is seldom in the cache.
    const FoldedTextHash domainHash = FoldedTextHash::of(domain);
    LookupQueue::Prepared prepared[std::size(checks)];
    for (size_t i = 0; i < std::size(checks); ++i) {
        if (wanted[i])
            prepared[i] =
                m_queue.prepare({checks[i].kind, domain, checks[i].parameter}, domainHash);
    }
    for (size_t i = 0; i < std::size(checks); ++i) {
        if (wanted[i])
            queueDueLookup(checks[i], domain, prepared[i]);
    }
    if (mask & LookupKindMask::kZoneNameServers)
        QueueZoneNsCheck(domain);
}

void LookupEngine::LoadAutoscanSettings()
{
    m_autoscanFlags = 0;
    if (alertSetting(u"Domain Whois", 0))
        m_autoscanFlags |= LookupKindMask::kWhois;
    if (alertSetting(u"Home Page Check", 0))
        m_autoscanFlags |= LookupKindMask::kHomePage;
    if (alertSetting(u"Ping Check", 0))
        m_autoscanFlags |= LookupKindMask::kPing;
    if (alertSetting(u"DNS / IP Check", 0))
        m_autoscanFlags |= LookupKindMask::kDns;
    m_whoisIntervalMinutes = alertSetting(u"Whois Interval (min)", 1440);
    m_dnsIntervalMinutes = alertSetting(u"DNS Interval (min)", 1440);
    m_httpIntervalMinutes = alertSetting(u"Http Interval (min)", 1440);
    m_pingIntervalMinutes = alertSetting(u"Ping Interval (min)", 1440);
}

bool LookupEngine::OnLookupCommand(int commandId)
{
    const std::optional<LookupCommand> command = FindLookupCommand(commandId);
    if (!command)
        return false;
    QueueLookupsForDomains(command->all, command->mask);
    return true;
}

void LookupEngine::OnLookupAll()
{
    QueueLookupsForDomains(true, LookupKindMask::kWhois | LookupKindMask::kDns);
}

void LookupEngine::OnLookupSome()
{
    LookupDocument* document = m_shell.activeDocument();
    if (!document || document->viewMode() != 0)
        return;
    const std::optional<LookupDialogChoice> choice = m_shell.runLookupDialog();
    if (!choice)
        return;
    if (choice->mask == 0) {
        UiServices::prompter().showMessage(QStringLiteral("Nothing to lookup!"), QString(),
                                           MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    QueueLookupsForDomains(choice->allDomains, quint32(choice->mask));
}

bool LookupEngine::OnUpdateNeedsDomains() const
{
    const LookupDocument* document = m_shell.activeDocument();
    return document && document->domainRowCount() > 0;
}
