/*
 * Turns the argument list into the fields that steer start-up. Parse sorts each argument into the
 * self-test switch, an option or a file name and hands the last two kinds to ParseParam, which
 * sets the fields. Nothing resets a field, so parsing twice with one object adds up.
 */
#include "shell/CTWCommandLineInfo.h"

void CTWCommandLineInfo::Parse(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        const bool last = i + 1 == arguments.size();
        // Tested ahead of the markers: further down one "-" would be stripped and the rest,
        // "-self-test", ignored as an unknown option.
        if (arg == QStringLiteral("--self-test")) {
            selfTest = true;
            continue;
        }
        const bool marked = arg.startsWith(QLatin1Char('-')) || arg.startsWith(QLatin1Char('/'));
        if (!marked) {
            ParseParam(arg, false, last);
            continue;
        }
        const QString word = arg.mid(1);
        if (arg.startsWith(QLatin1Char('/')) && !isOptionWord(word)) {
            // Not an option word: a path such as "/home/me/shop.Kvsa".
            ParseParam(arg, false, last);
            continue;
        }
        ParseParam(word, true, last);
    }
}

void CTWCommandLineInfo::ParseParam(const QString& param, bool flag, bool)
{
    if (flag) {
        if (param == QStringLiteral("pso")) {
            skipPaneLayout = true;
        } else if (param == QStringLiteral("cbso")) {
            skipCommandBarState = true;
        } else if (param == QStringLiteral("dlo")) {
            noAutoLoad = true;
        } else if (param == QStringLiteral("init")) {
            skipPaneLayout = true;
            skipCommandBarState = true;
            noAutoLoad = true;
        } else if (param == QStringLiteral("nopm")) {
            unreadFlag1 = false;
        } else if (param == QStringLiteral("fpm")) {
            unreadFlag2 = true;
        } else if (param == QStringLiteral("pmini")) {
            unreadFlag3 = false;
        }
        return; // other options are ignored
    }
    // An empty argument leaves the name empty, so a later one can still fill it.
    if (fileName.isEmpty())
        fileName = param;
}

// Must list the same words as ParseParam: a word known there but missing here would work as
// "-word", while "/word" would be taken for a file name.
bool CTWCommandLineInfo::isOptionWord(const QString& option)
{
    static const QStringList words = {QStringLiteral("pso"),  QStringLiteral("cbso"),
                                      QStringLiteral("dlo"),  QStringLiteral("init"),
                                      QStringLiteral("nopm"), QStringLiteral("fpm"),
                                      QStringLiteral("pmini")};
    return words.contains(option);
}
