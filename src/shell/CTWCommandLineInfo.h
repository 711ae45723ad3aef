#pragma once

#include <QString>
#include <QStringList>

/// The program's command line. Options follow "/" or "-" and are matched
/// exactly, letter case included: "pso" skips the saved pane layout, "cbso"
/// the saved command-bar state, "dlo" the automatic project load, "init" all
/// three; "nopm", "fpm" and "pmini" are accepted and change nothing else.
/// Unknown options are ignored. Since a path on this system may itself start
/// with "/", a parameter after "/" counts as an option only when it is one of
/// the option words; otherwise it is a file name. The first file name is the
/// project to open.
class CTWCommandLineInfo final
{
public:
    /// Parses the arguments without the program name.
    void Parse(const QStringList& arguments);
    /// Handles one parameter; `flag` is true when it came after "/" or "-"
    /// (which is already removed).
    void ParseParam(const QString& param, bool flag, bool last);

    bool skipCommandBarState = false;
    bool skipPaneLayout = false;
    bool noAutoLoad = false;
    bool unreadFlag1 = true;
    bool unreadFlag2 = false;
    bool unreadFlag3 = true;
    /// The program's own test switch "--self-test": come up, then quit.
    bool selfTest = false;
    QString fileName;

private:
    static bool isOptionWord(const QString& word);
};
