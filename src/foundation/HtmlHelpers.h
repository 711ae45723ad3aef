#pragma once

#include <QString>
#include <QStringList>

// Pulling values out of web pages and whois replies. Markers are found
// without regard to case unless a function says otherwise.

/// Replaces a fixed list of entities (and tab, CR, LF) one after the other.
/// "&amp;" comes eighth, so a doubly encoded entity of the first seven stays
/// singly encoded while one of the later ones is decoded completely; entities
/// are matched respecting case, and no others are decoded.
void DecodeHtmlEntities(QString& text);

/// Removes tags: from a "<" up to its matching ">", nested "<" counting.
/// A ">" outside a tag stays; an unclosed "<" drops the rest of the text.
void StripTags(QString& text);

/// Replaces every block from `startMarker` through the next `endMarker` by one
/// space. A start marker without an end marker after it is left, with the
/// rest of the text.
void RemoveBlocks(QString& text, const QString& startMarker, const QString& endMarker);

/// The text between the first start marker and the next end marker after
/// it, entities decoded. False, and `out` unchanged, when either is missing.
bool ExtractBetween(const QString& text, const QString& startMarker, const QString& endMarker,
                    QString& out);
/// As ExtractBetween, without decoding entities.
bool ExtractBetweenRaw(const QString& text, const QString& startMarker, const QString& endMarker,
                       QString& out);
/// The text from the first character of the start marker through the last
/// character of the end marker, entities decoded.
bool ExtractBlock(const QString& text, const QString& startMarker, const QString& endMarker,
                  QString& out);
/// Appends every text between a start marker and the next end marker,
/// entities decoded. The next start marker is searched right after the last
/// one (not after its end marker), so overlapping pairs count again.
/// Returns the list's new size.
qsizetype ExtractAllBetween(const QString& text, QStringList& list, const QString& startMarker,
                            const QString& endMarker);
/// Appends, for each start marker (case respected), the piece from it up to
/// and including the first character of the next end marker; goes on after
/// that whole end marker. Returns the list's new size.
qsizetype CollectMarkedBlocks(const QString& text, const QString& startMarker,
                              const QString& endMarker, QStringList& list);

/// The content of the first "<meta" tag that carries name="`metaName`" (the
/// name in double quotes, attributes in any order). `out` is emptied first.
bool GetMetaContent(const QString& page, QString& out, const QString& metaName);
/// The page's title and its "description" meta content; both outputs are
/// emptied first. Returns how many of the two were found.
int GetPageTitleAndDescription(const QString& page, QString& title, QString& description);
