#include "foundation/TextHelpers.h"

namespace {

// The characters PunctuationToSpaces turns into spaces.
constexpr char16_t kPunctuation[] = u".-+=*^:;|\\/[]{}&?!><\u00BB\u00AB,\")(\u00AF\u00B4\u00B7\u201C\u201D\u2014";

bool isPunctuation(QChar c)
{
    for (char16_t p : kPunctuation)
        if (p != 0 && c.unicode() == p)
            return true;
    return false;
}

} // namespace

void CollapseSpaces(QString& text)
{
    QString out;
    out.reserve(text.size());
    bool lastSpace = false;
    for (QChar c : text) {
        const bool space = c == QLatin1Char(' ');
        if (!(space && lastSpace))
            out += c;
        lastSpace = space;
    }
    text = out;
}

void PunctuationToSpaces(QString& text)
{
    for (QChar& c : text)
        if (isPunctuation(c))
            c = QLatin1Char(' ');
    CollapseSpaces(text);
    text = text.trimmed();
}

QString CleanWhoisProfileName(const QString& text)
{
    QString name = text;
    name.replace(QLatin1Char('/'), QLatin1Char(' ')).replace(QLatin1Char('\\'), QLatin1Char(' '));
    PunctuationToSpaces(name);
    return name;
}
