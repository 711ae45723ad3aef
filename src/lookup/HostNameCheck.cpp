/*
 * Tests a host name label by label after splitting at dots, and a server list host by host after
 * splitting at semicolons.
 */
#include "lookup/HostNameCheck.h"

#include <QStringList>

#include <algorithm>

bool IsValidHostName(const QString& text)
{
    if (text.isEmpty() || text.size() > 253)
        return false;
    // The split keeps empty parts, so "a..b" and "example.com." each yield an empty label and
    // fail.
    const QStringList labels = text.split(u'.');
    return std::all_of(labels.begin(), labels.end(), [](const QString& label) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        return std::all_of(label.begin(), label.end(), [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                   (c >= u'0' && c <= u'9') || c == u'-';
        });
    });
}

bool IsValidWhoisServerText(const QString& text)
{
    // A trailing ";" leaves an empty host, which is rejected.
    const QStringList hosts = text.split(u';');
    return std::all_of(hosts.begin(), hosts.end(),
                       [](const QString& host) { return IsValidHostName(host.trimmed()); });
}
