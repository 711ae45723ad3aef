#pragma once

#include <QString>

#include <vector>

/// One sample reply of tests/data/whois and the server that sent it.
struct WhoisSample
{
    QString path;
    QString server;
    QString text;
};

/// The whois replies (`rdap` false) or the RDAP replies as a lookup stores
/// them, in a fixed order.
std::vector<WhoisSample> loadWhoisSamples(bool rdap);

/// Each sample's TLD "t<index>" is answered by the sample's server.
void answerSampleTlds(const std::vector<WhoisSample>& samples);
