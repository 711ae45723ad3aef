#pragma once

#include <QPalette>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

/// One colour scheme of a style file: the palette and the style sheet that
/// give the program its look.
struct ColourScheme
{
    QString name;
    QPalette palette;
    QString styleSheet;
};

/// A style file (".qxstyles"): a data-only description of colour schemes,
/// in JSON: {"format": "Kestrava styles", "version": 1, "schemes": [{"name",
/// "palette": {role: "#rrggbb"}, "styleSheet"}]}. Binary style libraries
/// (".cjstyles") are recognised and refused. Reading is bounded in size.
class StyleFile final
{
public:
    static constexpr qint64 kMaxBytes = 1 << 20;

    /// Reads a style file; on failure `isValid()` is false and
    /// `errorText()` says why, in words for the user.
    static StyleFile load(const QString& path);

    bool isValid() const { return m_error.isEmpty(); }
    const QString& errorText() const { return m_error; }
    /// The schemes' names in lower case, in file order.
    QStringList schemeNames() const;
    /// The scheme of that name (letter case ignored).
    std::optional<ColourScheme> scheme(const QString& name) const;

private:
    std::vector<ColourScheme> m_schemes;
    QString m_error;
};

/// The colour schemes of a style file, in lower case; empty when the file
/// cannot be read.
QStringList ListColourSchemes(const QString& styleFile);
