#pragma once

#include "lookup/JobValuesResult.h"

#include <QString>

/// The first parameter of the whois result message.
enum class WhoisLookupResult : long long
{
    /// The query returned a reply; in DNS mode the domain resolves to an
    /// address that is not a known wildcard address.
    ReplyObtained = 10,
    /// The query failed; the reply is empty or only part of one, and
    /// `failure` says why.
    QueryFailed = 11,
    /// DNS mode only: the domain does not resolve, or only to a wildcard
    /// address; the reply is "No DNS".
    NoDnsRecord = 27,
};

/// One whois lookup of one domain: what the worker is to ask and, once it
/// ran, what came back. The running list keeps the started record; the
/// worker fills its own copy and hands that back with the result.
struct CWhoisLookup
{
    /// The domain as queued (a Unicode name is converted for the query).
    QString domain;
    /// The reply once the query succeeded, or the DNS-mode text.
    QString reply;
    /// The whois server, an RDAP base address, "DNS" or "unknown"; always
    /// set by the starter.
    QString server = QStringLiteral("whois.verisign-grs.com");
    int port = 43;
    /// The server's query template.
    QString commandLine;
    /// The worker follows the registrar referral itself.
    bool referralInThread = false;
    bool ipLookup = false;
    /// The result belongs to the domain finder.
    bool finder = false;
    /// Why the query failed, in words for the user; empty when it did not.
    QString failure;
    /// DNS mode: the address the domain resolved to.
    QString resolvedAddress;
    WhoisLookupResult result = WhoisLookupResult::QueryFailed;
};

/// A finished whois lookup as it reaches the user-interface thread with the
/// whois result message (the message code is `result`).
using CWhoisLookupResult = JobValuesResult<CWhoisLookup>;
