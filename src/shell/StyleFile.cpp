/*
 * Reads a JSON style file into a list of colour schemes and looks them up by name. StyleFile::load
 * passes the file through a row of checks, and the first that fails stores its message and
 * returns. An empty message is what isValid() tests, so each failing path has to set one.
 * paletteFrom turns the colours of each scheme into a palette during loading, and lookups then
 * work on the finished list.
 */
#include "shell/StyleFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kFormat = QStringLiteral("Kestrava styles");

struct Role
{
    const char* name;
    QPalette::ColorRole role;
};

// The names are the keys looked up in a scheme's "palette" object, letter case included; other
// keys there have no effect.
constexpr Role kRoles[] = {
    {"Window", QPalette::Window},
    {"WindowText", QPalette::WindowText},
    {"Base", QPalette::Base},
    {"AlternateBase", QPalette::AlternateBase},
    {"Text", QPalette::Text},
    {"Button", QPalette::Button},
    {"ButtonText", QPalette::ButtonText},
    {"BrightText", QPalette::BrightText},
    {"Highlight", QPalette::Highlight},
    {"HighlightedText", QPalette::HighlightedText},
    {"ToolTipBase", QPalette::ToolTipBase},
    {"ToolTipText", QPalette::ToolTipText},
    {"Light", QPalette::Light},
    {"Midlight", QPalette::Midlight},
    {"Mid", QPalette::Mid},
    {"Dark", QPalette::Dark},
    {"Shadow", QPalette::Shadow},
    {"Link", QPalette::Link},
    {"PlaceholderText", QPalette::PlaceholderText},
};

/// A palette of the given colours; roles the scheme leaves out keep the
/// desktop's colours. Disabled text is drawn half-way to the background.
QPalette paletteFrom(const QJsonObject& colours)
{
    QPalette palette;
    for (const Role& role : kRoles) {
        // A missing key reads as an empty string, which makes an invalid colour just as unreadable
        // text does, so both leave the role alone.
        const QColor colour(colours.value(QLatin1String(role.name)).toString());
        if (colour.isValid())
            palette.setColor(role.role, colour);
    }
    const auto blend = [](const QColor& a, const QColor& b) {
        // Integer halves round down: black on white gives (0 + 255) / 2 = 127 in each channel.
        return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2,
                      (a.blue() + b.blue()) / 2);
    };
    // Has to follow the loop above: setColor without a group writes the Disabled group as well and
    // would overwrite these blends.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        // Text lies on Base; the other two roles are blended with Window.
        const QColor back = palette.color(role == QPalette::Text ? QPalette::Base : QPalette::Window);
        palette.setColor(QPalette::Disabled, role, blend(palette.color(role), back));
    }
    return palette;
}

} // namespace

StyleFile StyleFile::load(const QString& path)
{
    StyleFile file;
    const QFileInfo info(path);
    const QString name = info.fileName();
    // Judged by the suffix alone and before opening, so such a file gets this message even when it
    // does not exist.
    if (info.suffix().compare(QStringLiteral("cjstyles"), Qt::CaseInsensitive) == 0) {
        file.m_error = QStringLiteral("\"%1\" is a binary style library of another program. "
                                      "Kestrava reads only its own style files (.qxstyles).")
                           .arg(name);
        return file;
    }
    QFile in(path);
    if (!info.isFile() || !in.open(QIODevice::ReadOnly)) {
        file.m_error = QStringLiteral("The style file \"%1\" cannot be opened.").arg(name);
        return file;
    }
    // Exactly 1048576 bytes still pass. The read below carries the same bound, so a file that
    // grows after this test cannot exceed it.
    if (in.size() > kMaxBytes) {
        file.m_error = QStringLiteral("The style file \"%1\" is too large to be a style file.").arg(name);
        return file;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(in.read(kMaxBytes), &parseError);
    // After a parse error, or with an array at the top, this is an empty object, whose missing
    // "format" fails the test below.
    const QJsonObject root = document.object();
    if (parseError.error != QJsonParseError::NoError || root.value(QStringLiteral("format")).toString() != kFormat) {
        file.m_error = QStringLiteral("\"%1\" is not a Kestrava style file, or it is damaged.").arg(name);
        return file;
    }
    for (const QJsonValue& value : root.value(QStringLiteral("schemes")).toArray()) {
        const QJsonObject scheme = value.toObject();
        const QString schemeName = scheme.value(QStringLiteral("name")).toString().trimmed();
        // A nameless scheme could not be chosen by name. Duplicates are kept, and scheme() returns
        // the first.
        if (schemeName.isEmpty())
            continue;
        file.m_schemes.push_back({schemeName,
                                  paletteFrom(scheme.value(QStringLiteral("palette")).toObject()),
                                  scheme.value(QStringLiteral("styleSheet")).toString()});
    }
    // Makes a valid file one with at least one scheme.
    if (file.m_schemes.empty())
        file.m_error = QStringLiteral("The style file \"%1\" holds no colour schemes.").arg(name);
    return file;
}

QStringList StyleFile::schemeNames() const
{
    QStringList names;
    // The lower-case names can be handed back to scheme(), which ignores letter case.
    for (const ColourScheme& scheme : m_schemes)
        names.append(scheme.name.toLower());
    return names;
}

std::optional<ColourScheme> StyleFile::scheme(const QString& name) const
{
    for (const ColourScheme& scheme : m_schemes) {
        if (scheme.name.compare(name, Qt::CaseInsensitive) == 0)
            return scheme;
    }
    return std::nullopt;
}

// Reads and parses the file anew on each call and drops the error text.
QStringList ListColourSchemes(const QString& styleFile)
{
    return StyleFile::load(styleFile).schemeNames();
}
