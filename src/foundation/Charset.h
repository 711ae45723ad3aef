#pragma once

#include <QByteArrayView>
#include <QString>

// Code pages of downloaded pages and the UTF-8 form of texts. Code pages are
// numbered as on Windows (65001 UTF-8, 28591 ISO-8859-1, ...); 0 and 1252 mean
// the fixed "ANSI" code page, Windows-1252.

/// The code page a page names in its charset (or XML encoding) declaration,
/// found by a search without regard to case; 0 when none is recognised.
unsigned CodePageFromCharset(const QString& text);

/// Decodes `bytes` up to their first NUL in `codePage`. A code page this
/// system cannot convert (unknown, or missing from iconv) decodes as UTF-8;
/// bytes the code page does not define become U+FFFD. Returns true: some text
/// always comes out (kept boolean for the callers that test it).
bool CodePageToString(unsigned codePage, QByteArrayView bytes, QString& out);

/// Decodes UTF-8 `bytes` up to their first NUL, invalid sequences becoming
/// U+FFFD. Returns true: some text always comes out.
bool Utf8ToString(QByteArrayView bytes, QString& out);

/// The UTF-8 bytes of `text`, each carried as the character that byte stands
/// for in the "ANSI" code page. Converting the result back to that code page
/// (as the HTTP client does with a POST body) yields exactly the UTF-8 bytes.
QString ToUtf8String(const QString& text);
