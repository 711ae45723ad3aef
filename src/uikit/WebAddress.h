#pragma once

#include <QString>
#include <QUrl>

#include <optional>

/// The web address in a list cell: a text that already begins with
/// "http://" or "https://" is taken as it is, a text naming another scheme
/// is refused, any other text longer than three characters gets "http://"
/// in front. Only a well-formed http or
/// https address with a host comes back; anything else gives nullopt.
std::optional<QUrl> WebAddressFromCell(const QString& text);

/// Opens an http or https address in the user's browser through the
/// platform's URL opener; false (nothing opened) for any other address.
bool OpenWebAddress(const QUrl& url);
