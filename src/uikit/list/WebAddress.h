#pragma once

#include <QString>

/// The address in a list cell to hand to OpenUrlInBrowser, or an empty text
/// when the cell is not an address: the trimmed text as it stands, unless it
/// is three characters or shorter, or names a scheme other than http and
/// https with "://", or merely contains such an address ("see http://...").
/// OpenUrlInBrowser then opens only a well-formed http or https address.
QString WebAddressFromCell(const QString& text);
