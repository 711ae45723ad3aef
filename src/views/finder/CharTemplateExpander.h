#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

/// Expands a name template into every name it stands for. Each placeholder
/// character runs through its alphabet ("?" digits then letters, "#"
/// digits, "&" letters, "^" vowels, "%" consonants); every other character
/// stays as typed. Names come in order of the placeholder values with the
/// leftmost placeholder changing slowest.
class CharTemplateExpander final
{
public:
    /// Most names one template may give: more would not fit in memory
    /// (every name is kept until it is exported).
    static constexpr std::uint64_t kMaxNames = 5'000'000;
    /// How often (in names) progress is reported.
    static constexpr int kReportEvery = 5000;

    /// The characters a placeholder stands for; empty for any other
    /// character.
    static QStringView Alphabet(QChar placeholder);
    /// The number of names of a template (1 without placeholders); nullopt
    /// when it does not fit in 64 bits.
    static std::optional<std::uint64_t> CountNames(const QString& templateText);
    /// Why a template is refused ("" when it can be expanded).
    static QString RefusalText(const QString& templateText);

    /// Appends the names of the template to `names`, checking `abort` every
    /// name; `progress` (may be empty) hears the count so far every
    /// kReportEvery names. Stops after kMaxNames. Returns the names added.
    static std::uint64_t Expand(const QString& templateText, const std::atomic<bool>& abort,
                                const std::function<void(std::uint64_t)>& progress,
                                QStringList& names);
};
