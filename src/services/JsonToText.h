#pragma once

#include <QString>
#include <QStringList>

// A printer that turns a registrar's JSON reply into lines of "key: value".
// It works on the text, not on a parsed tree: nested blocks are printed
// first, stand in the text as "##n##" placeholders (n indexes the shared
// placeholder list) and are expanded under their parent's key.

/// The bracket kind that CollectJsonBlocks counts.
enum class JsonBlockKind
{
    Braces,
    Brackets,
};

/// Nested blocks deeper than this print as nothing, so a hostile reply can
/// neither exhaust the stack nor make the printer quadratic in its depth.
inline constexpr int kJsonMaxDepth = 64;

/// Removes the first and the last character when the text begins with
/// `open` and ends with `close`; otherwise the text stays.
void StripEnclosingPair(QString& text, QChar open, QChar close);

/// Appends the outermost blocks of the kind found outside double quotes,
/// trimmed of commas, blanks, CR, LF and tabs, unless the list already holds
/// an equal text (ignoring case). Returns the number appended.
int CollectJsonBlocks(const QString& text, QStringList& list, JsonBlockKind kind);

/// Splits at the separators that stand outside double quotes; items are not
/// trimmed, and an empty text gives one empty item. Returns the list's count.
int SplitOutsideQuotes(const QString& text, QStringList& list, QChar separator);

/// The printed lines of a nested block under the key of its parent: every
/// line of the block gets the key in front, "nameservers" gets a heading
/// line instead. Empty when the placeholder names no entry of the list.
QString ExpandJsonPlaceholder(const QString& key, const QString& placeholder,
                              const QStringList& placeholders);

/// Prints a JSON text as lines each ending with "\n"; the value of every
/// "authCode" member is masked. Never fails: text that is not JSON comes out
/// as lines split at commas, or as nothing.
QString JsonToText(const QString& json, QStringList& placeholders);
