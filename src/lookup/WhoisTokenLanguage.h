#pragma once

#include <QString>
#include <QStringView>

class WhoisReply;
class WhoisTokenSetting;

// Applying a token setting (WhoisTokenSetting) to the text of a whois reply.
// Labels are searched with regard to case and the first occurrence counts;
// the alternatives of a setting are tried in their order, each on the whole
// text, so the order of the setting, not the place in the reply, decides.

/// The value after the first label of the setting that gives one: the rest
/// of the label's line or, when that is blank, the next line that holds
/// anything besides "-", ":", "." and spaces (a line is only taken when a
/// line break follows it). "-", ":", "." and spaces are trimmed from the
/// value, then CR, LF and TAB, then a leading "]" or space.
///
/// With `keep` the text is as before the call, except after a "csv[" field
/// or a line-number value (the text is then left trimmed, or after the
/// anchor). Without it the text is left beginning just after the label that
/// was found, so the next call finds the next occurrence.
QString ExtractTokenValue(QString& text, const WhoisTokenSetting& setting, bool keep);
/// As above on a piece of a prepared reply (`reply` may be null): `text` is
/// moved over the reply's own characters instead of being copied.
QString ExtractTokenValue(QStringView& text, const WhoisTokenSetting& setting, bool keep,
                          const WhoisReply* reply);

/// The block after the first label of the setting that occurs: trimmed, up
/// to the first blank line (two LF in a row). An anchor that does not occur
/// leaves the whole text to search; a found label with nothing after it
/// gives the empty text and ends the search.
QString ExtractTokenBlock(QStringView text, const WhoisTokenSetting& setting,
                          const WhoisReply* reply = nullptr);

/// The values of a multi-line setting: for a "#ML#" alternative the values
/// of its labels in order (up to 8 per label, each label searched after the
/// last one found), for any other alternative its block; the first
/// alternative that gives anything wins. The lines are trimmed, blank ones
/// dropped, and joined with LF; a CR LF CR LF ends the text.
QString ExtractMultiLineValues(QStringView text, const WhoisTokenSetting& setting,
                               const WhoisReply* reply = nullptr);

/// Within the part of `text` from `outerStart` to the next `outerEnd` (to
/// the end when there is no `outerEnd`), the text between `innerStart` and
/// the next `innerEnd`. All markers are found without regard to case.
/// `result` is assigned only when a value was found.
bool ExtractValueAfterTokenPair(const QString& text, QString& result, const QString& outerStart,
                                const QString& outerEnd, const QString& innerStart,
                                const QString& innerEnd);
