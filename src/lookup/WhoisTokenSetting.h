#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <memory>
#include <mutex>
#include <vector>

/// A label searched in a whois reply, with the keys of the runs of three
/// characters it is made of: a reply that lacks one of them cannot hold the
/// label, which saves the search in most replies (see WhoisReply).
struct WhoisLabel
{
    WhoisLabel() = default;
    explicit WhoisLabel(QString labelText);

    QString text;
    /// Sorted, each once.
    std::vector<quint16> gramKeys;
    /// The first of them, kept in the label itself so that testing them
    /// reads no other memory.
    std::array<quint16, 4> leadKeys{};
    int leadKeyCount = 0;
    /// The key of the label's first three characters (labels of three or
    /// more characters).
    quint16 firstGram = 0;
};

/// The first keys of a label (see WhoisLabel::leadKeys) packed small: the
/// gates of all alternatives of the settings stay in fast memory while a
/// reply is tested against them. A label with fewer keys repeats its first
/// one in the spare places, so that every gate is tested on all three keys
/// without a branch per key.
struct WhoisLabelGate
{
    /// Where the keys stand in a reply's record of runs
    /// (WhoisReply::gramSlot), worked out once for every reply.
    std::array<quint16, 3> slots{};
    quint16 count = 0;
};

/// One alternative of a token setting, with "{lf}" and "{rf}" replaced.
struct WhoisTokenAlternative
{
    /// The label; with an anchor, the part after the first "@@".
    WhoisLabel label;
    /// The part before the first "@@".
    WhoisLabel anchor;
    bool hasAnchor = false;
    /// With an anchor: the number read from the label after its first three
    /// characters ("#L#2" gives 2); 1 to 9 selects a line after the anchor.
    int lineNumber = 0;
};

class WhoisTokenSetting;

/// How one alternative of a setting reads a multi-line field.
struct WhoisMultiLinePlan
{
    /// Move past this text first (the part before "@@" of an anchored
    /// "#ML#" alternative).
    bool hasAnchor = false;
    WhoisLabel anchor;
    /// True for a "#ML#" list of labels, false for a block search.
    bool multiLine = false;
    /// The labels of a "#ML#" list, each read as a setting of its own.
    std::vector<std::shared_ptr<const WhoisTokenSetting>> parts;
    /// The alternative read as a setting of its own, for the block search.
    std::shared_ptr<const WhoisTokenSetting> block;
};

/// The labels that may precede one field of a whois reply, as one text: one
/// alternative per line, tried in their order. An alternative is a label, an
/// anchor and a label ("A@@B": B after the first A), an anchor and a line
/// number ("A@@#L#n": the n-th non-empty line after A), or a "#ML#" list of
/// labels; a setting that begins with "csv[n]" reads field n of a
/// comma-separated one-line reply. "{lf}" stands for a line feed, "{rf}" for
/// a carriage return.
///
/// A setting is parsed once here; the extraction functions
/// (WhoisTokenLanguage.h) read it. Immutable once built, so one instance may
/// serve several threads.
class WhoisTokenSetting final
{
public:
    WhoisTokenSetting() = default;
    explicit WhoisTokenSetting(const QString& text);

    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_alternatives.empty(); }
    const std::vector<WhoisTokenAlternative>& alternatives() const { return m_alternatives; }
    /// Per alternative, the gate of the text searched first: its anchor,
    /// else its label. An alternative whose gate a reply cannot hold finds
    /// nothing in it.
    const std::vector<WhoisLabelGate>& gates() const { return m_gates; }

    /// True when the setting begins with "csv[" (any case), more follows and
    /// that rest holds a "]".
    bool isCsv() const { return m_csv; }
    /// The field number of a "csv[" setting.
    int csvField() const { return m_csvField; }

    /// The plans of the alternatives for a multi-line field, in order.
    const std::vector<WhoisMultiLinePlan>& multiLinePlans() const;

    /// True when no label or anchor of the setting can stand in `whole` over
    /// an edge of its piece [start, end) that is bounded by white space: an
    /// empty one or one that begins or ends with white space could, so the
    /// whole and the piece would read differently.
    bool staysInside(QStringView whole, qsizetype start, qsizetype end) const;

private:
    /// A label or anchor that is empty or begins or ends with white space,
    /// as it could stand inside a piece over the piece's edges.
    struct EdgeLabel
    {
        /// Empty or white space alone.
        bool blank = false;
        /// Without its leading white space; empty when it has none.
        QString lead;
        /// Without its trailing white space; empty when it has none.
        QString trail;
    };

    void addEdgeLabel(QStringView label);

    QString m_text;
    std::vector<WhoisTokenAlternative> m_alternatives;
    std::vector<WhoisLabelGate> m_gates;
    std::vector<EdgeLabel> m_edgeLabels;
    bool m_csv = false;
    int m_csvField = 0;
    mutable std::once_flag m_plansOnce;
    mutable std::vector<WhoisMultiLinePlan> m_plans;
};

/// Replaces every "{lf}" by LF, then every "{rf}" by CR.
QString ReplaceTokenEscapes(QString text);
/// The decimal number at the start of the text: leading white space and a
/// sign allowed, no digits give 0; values beyond the range of int are held
/// at its ends.
int ReadLeadingNumber(QStringView text);
