#pragma once

#include <QString>

/// One entry of the lookup queue: what to do (the kind), to what (mostly a
/// domain name) and with which parameter (a whois server, "auto", "-", a
/// registrar name...). The fields are held apart so that a "::" inside one
/// of them cannot split an entry wrongly; the joined text is what the queue
/// pane shows and what makes two entries equal.
struct LookupQueueEntry
{
    QString kind;
    QString middle;
    QString parameter;

    /// "kind::middle::parameter".
    QString text() const;
    /// True when the two texts are equal without regard to case: the same
    /// request. Compared part by part, without joining the texts.
    bool sameRequest(const LookupQueueEntry& other) const;
};
