/*
 * Turns the look settings into the palette and style sheet of the running application.
 * GetSkinSettings settles which file and scheme to use, LoadSkin reads the file and picks the
 * scheme, and applyLook installs it. Two process-wide slots are shared between calls: the
 * desktop's look, kept so that "System Default" can restore it, and the name of the scheme in use.
 * The toolbar options are separate and act on the toolbars of one frame.
 */
#include "shell/SkinManager.h"

#include "foundation/Folders.h"
#include "foundation/ProgramResources.h"
#include "platform/RegistryProfile.h"
#include "shell/CTarnwickFrame.h"
#include "shell/StyleFile.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QToolBar>

#include <optional>

namespace {

const QString kDefaultStyleName = QStringLiteral("brevalo.qxstyles");

struct Look
{
    QPalette palette;
    QString styleSheet;
};

/// The desktop's own look, taken before the first scheme replaces it.
std::optional<Look>& systemLook()
{
    // Empty until applyLook first runs; LoadSkin takes that to mean the desktop's look is still in
    // place.
    static std::optional<Look> look;
    return look;
}

QString& currentSchemeSlot()
{
    static QString scheme;
    return scheme;
}

void applyLook(const QPalette& palette, const QString& styleSheet)
{
    // The cast gives null without a widget application, and then there is no look to set.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // Taken once only: on a second call the application already wears a scheme, and that would be
    // stored as the desktop's look.
    if (!systemLook())
        systemLook() = Look{QApplication::palette(), app->styleSheet()};
    QApplication::setPalette(palette);
    app->setStyleSheet(styleSheet);
}

} // namespace

const QString SkinManager::kSystemDefault = QStringLiteral("System Default");

QString SkinManager::DefaultStyleFile()
{
    // The folder is joined without a separator, so it has to end in one. Callers must expect an
    // empty path when there is no folder.
    const QString folder = GetAppDataFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("styles/") + kDefaultStyleName;
}

void SkinManager::WriteDefaultStyleFile()
{
    static bool writtenThisRun = false;
    const QString path = DefaultStyleFile();
    if (path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (writtenThisRun && QFileInfo::exists(path))
        return;
    // Keeps the result of the write, so a failed one is tried again on the next call.
    writtenThisRun = WriteStylesResourceToFile(QString::fromUtf16(kStylesResourceType), path);
}

// For "blue", "system default" this gives 1; for "blue", "green" it gives 2, one past the end.
// Letter case is ignored because ListColourSchemes returns lower-case names.
int SkinManager::SystemDefaultIndex(const QStringList& schemes)
{
    for (qsizetype i = 0; i < schemes.size(); ++i) {
        if (schemes[i].compare(kSystemDefault, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return int(schemes.size());
}

bool SkinManager::GetSkinSettings(QString& styleFile, QString& scheme)
{
    WriteDefaultStyleFile();
    const QString fallback = DefaultStyleFile();
    styleFile = GetProfileString(kSettingsSection, QStringLiteral("Skin Style"), fallback);
    // The fallback serves this call only; the stored setting keeps the path that was not found.
    if (!QFileInfo(styleFile).isFile())
        styleFile = fallback;
    const QStringList schemes = ListColourSchemes(styleFile);
    QString defaultScheme = QStringLiteral("Default");
    if (!schemes.isEmpty()) {
        defaultScheme = kSystemDefault;
        // Written only when the file has schemes, so an unreadable file leaves the settings
        // untouched.
        if (GetProfileString(kSettingsSection, QStringLiteral("Color Scheme")).isEmpty()) {
            WriteProfileString(kSettingsSection, QStringLiteral("Color Scheme"), kSystemDefault);
            WriteProfileInt(kSettingsSection, QStringLiteral("Color Scheme Selection"),
                            SystemDefaultIndex(schemes));
        }
    }
    scheme = GetProfileString(kSettingsSection, QStringLiteral("Color Scheme"), defaultScheme);
    // Tells only that the file exists; a damaged one still gives true, and LoadSkin finds the
    // damage.
    return QFileInfo(styleFile).isFile();
}

bool SkinManager::LoadSkin(const QString& styleFile, const QString& scheme, CTarnwickFrame* frame,
                           QString* error)
{
    WriteDefaultStyleFile();
    const bool systemDefault = scheme.compare(kSystemDefault, Qt::CaseInsensitive) == 0;
    const StyleFile file = StyleFile::load(styleFile);
    std::optional<ColourScheme> chosen;
    if (file.isValid() && !systemDefault) {
        chosen = file.scheme(scheme);
        if (!chosen && error)
            *error = QStringLiteral("The style file \"%1\" has no colour scheme \"%2\".")
                         .arg(QFileInfo(styleFile).fileName(), scheme);
    } else if (!file.isValid() && error) {
        *error = file.errorText();
    }
    // Leaves before anything is changed, so the look and the current scheme name both survive a
    // failure.
    if (!chosen && !systemDefault)
        return false;
    if (chosen) {
        applyLook(chosen->palette, chosen->styleSheet);
    } else if (systemLook()) {
        // With no stored look, no scheme has replaced the desktop's yet and there is nothing to
        // restore.
        applyLook(systemLook()->palette, systemLook()->styleSheet);
    }
    // Keeps the file's spelling: asking for "blue" where the file says "Blue" stores "Blue".
    currentSchemeSlot() = chosen ? chosen->name : kSystemDefault;
    if (frame)
        frame->RefreshLook();
    return true;
}

bool SkinManager::ApplySkinFromSettings(CTarnwickFrame* frame)
{
    QString styleFile;
    QString scheme;
    // The result is not needed here: "System Default" works without a file, and LoadSkin returns
    // false for the rest.
    GetSkinSettings(styleFile, scheme);
    return LoadSkin(styleFile, scheme, frame);
}

void SkinManager::ApplyToolbarLabels(QMainWindow& frame)
{
    const bool labels = GetProfileInt(kSettingsSection, QStringLiteral("Toolbar Labels"), 1) != 0;
    for (QToolBar* bar : frame.findChildren<QToolBar*>())
        bar->setToolButtonStyle(labels ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

void SkinManager::ApplyLargeButtons(QMainWindow& frame)
{
    const bool large =
        GetProfileInt(kSettingsSection, QStringLiteral("Large Toolbar Buttons"), 0) != 0;
    for (QToolBar* bar : frame.findChildren<QToolBar*>())
        bar->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
}

QString SkinManager::currentScheme()
{
    return currentSchemeSlot();
}
