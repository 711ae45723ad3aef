#pragma once

#include <QString>
#include <QStringList>

class CTarnwickFrame;
class QMainWindow;

/// The program's look: the style file and colour scheme chosen in the
/// settings ("Settings"/"Skin Style", "Color Scheme", "Color Scheme
/// Selection") and the toolbar options ("Toolbar Labels", "Large Toolbar
/// Buttons"). The built-in style file is kept as "brevalo.qxstyles" in the
/// styles folder of the application data, where the user may copy it and
/// change it. The scheme "System Default" is the desktop's own look.
class SkinManager final
{
public:
    static const QString kSystemDefault;

    /// The application-data folder + "styles/brevalo.qxstyles".
    static QString DefaultStyleFile();
    /// Creates the styles folder and writes the built-in style file when it
    /// is missing, or once per process (so a new build brings its schemes).
    static void WriteDefaultStyleFile();

    /// The style file and the scheme the settings ask for; a style file that
    /// is gone gives the default one. The first time, "Color Scheme" becomes
    /// "System Default". True when the style file exists.
    static bool GetSkinSettings(QString& styleFile, QString& scheme);
    /// The index of "System Default" among the schemes (their count when it
    /// is not one of them).
    static int SystemDefaultIndex(const QStringList& schemes);

    /// Applies the scheme of the style file to the whole program; with a
    /// frame, the frame redraws its images and views. "System Default" is
    /// always applied, even when the style file cannot be read. False, with
    /// `error` set, when the file or the scheme cannot be used; the look
    /// then stays as it was.
    static bool LoadSkin(const QString& styleFile, const QString& scheme, CTarnwickFrame* frame,
                         QString* error = nullptr);
    /// LoadSkin with the settings.
    static bool ApplySkinFromSettings(CTarnwickFrame* frame);

    /// Captions under the toolbar buttons or not ("Toolbar Labels", default 1).
    static void ApplyToolbarLabels(QMainWindow& frame);
    /// 32- or 16-pixel toolbar images ("Large Toolbar Buttons", default 0).
    static void ApplyLargeButtons(QMainWindow& frame);
    /// The scheme in use; empty before the first LoadSkin.
    static QString currentScheme();
};
