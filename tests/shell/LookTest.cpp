/*
 * Checks command images, style files and colour schemes, the splash window, the about box, quick
 * help and the site links. The scheme tests follow one path: GetSkinSettings supplies a style file
 * and a scheme name, LoadSkin applies them to the whole application, and the window colour read
 * back from the palette shows whether they took effect. Because that palette is shared by the
 * whole process, LookTest puts the system look back after each of its tests. Choices travel
 * through the profile, where dialogs, frames and SkinManager meet on the same keys.
 */
#include "ShellFixture.h"

#include "foundation/HiddenText.h"
#include "platform/RegistryProfile.h"
#include "shell/CColorThemeDlg.h"
#include "shell/CCustomAboutDlg.h"
#include "shell/CSplashFactory.h"
#include "shell/CSplashWnd.h"
#include "shell/CTarnwickFrame.h"
#include "shell/CommandImages.h"
#include "shell/CommandRegistry.h"
#include "shell/SkinManager.h"
#include "shell/StyleFile.h"
#include "support/TriggerCommand.h"
#include "uikit/CPaneHelpView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

const QString kSettings = QStringLiteral("Settings");

/// Restores the desktop's look after a test that changes it.
class LookTest : public ::testing::Test
{
protected:
    ~LookTest() override
    {
        // A destructor's body runs before its members are destroyed, so the fixture f still exists
        // while the look is reset.
        SkinManager::LoadSkin(QString(), SkinManager::kSystemDefault, nullptr);
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = f.dataRoot.filePath(name);
        // The local QFile closes when this method returns, so the bytes are on disk before the
        // caller opens the path.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // gtest builds a new LookTest for each test, so each one gets its own fixture.
    ShellFixture f;
};

QColor windowColour()
{
    // Reads the application's palette, not a widget's, so a scheme's effect can be checked without
    // any window.
    return QApplication::palette().color(QPalette::Window);
}

TEST(CommandImages, EveryCommandWithAnImageHasOneAtBothSizes)
{
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(CommandsWithImages().empty());
    for (const int id : CommandsWithImages()) {
        SCOPED_TRACE(id);
        const QIcon icon = CommandImage(id);
        ASSERT_FALSE(icon.isNull());
        // QIcon may hand back a smaller pixmap than asked for, so the exact width has to be
        // compared; an icon with only a small image would fail at 32.
        EXPECT_EQ(icon.pixmap(16).width(), 16);
        EXPECT_EQ(icon.pixmap(32).width(), 32);
    }
    // An id with no image gives a null icon, which a caller can test for.
    EXPECT_TRUE(CommandImage(12345).isNull());
    for (const int pane : {131, 132, 407})
        EXPECT_FALSE(PaneImage(pane).isNull()) << pane;
    for (const int pane : {2376, 32932, 32864, 32865, 32866, 32867})
        EXPECT_FALSE(StatusPaneImage(pane).isNull()) << pane;
}

TEST(CommandImages, SharedImagesAndTheSchemeColour)
{
    // QImage equality compares pixels, so two commands match when they draw the same picture, even
    // from separate icon objects.
    const auto image = [](int id, const QColor& colour) {
        return CommandImage(id, colour).pixmap(16).toImage();
    };
    // Copy commands, later recent files and notes show the image of the
    // command they stand for.
    EXPECT_EQ(image(1455, Qt::black), image(57634, Qt::black));
    EXPECT_EQ(image(57625, Qt::black), image(57616, Qt::black));
    EXPECT_EQ(image(32870, Qt::black), image(32857, Qt::black));
    // Images take the colour they are asked for, so they can follow a scheme.
    const QImage red = image(57634, Qt::red);
    // Guards against a fully transparent image, for which the loop would compare no pixel and the
    // test would pass for nothing.
    bool sawRed = false;
    for (int y = 0; y < red.height(); ++y) {
        for (int x = 0; x < red.width(); ++x) {
            const QColor pixel = red.pixelColor(x, y);
            // Fully transparent pixels are skipped, as their colour is never seen. rgb() leaves
            // transparency out of the comparison, so half-transparent edge pixels have to be pure
            // red too.
            if (pixel.alpha() > 0) {
                EXPECT_EQ(pixel.rgb(), QColor(Qt::red).rgb());
                sawRed = true;
            }
        }
    }
    EXPECT_TRUE(sawRed);
}

TEST_F(LookTest, FirstStartWritesTheStyleFileAndChoosesTheSystemLook)
{
    QString styleFile;
    QString scheme;
    // The call fills in both strings. On a first start it also leaves the style file on disk and
    // the two profile entries that are checked further down.
    ASSERT_TRUE(SkinManager::GetSkinSettings(styleFile, scheme));
    EXPECT_EQ(styleFile, SkinManager::DefaultStyleFile());
    EXPECT_TRUE(QFileInfo(styleFile).isFile());
    EXPECT_EQ(scheme, QStringLiteral("System Default"));
    const QStringList schemes = ListColourSchemes(styleFile);
    EXPECT_EQ(schemes, QStringList({QStringLiteral("normalblue.ini"), QStringLiteral("normalsilver.ini"),
                                    QStringLiteral("normalaqua.ini"), QStringLiteral("normalblack.ini")}));
    EXPECT_EQ(GetProfileString(kSettings, QStringLiteral("Color Scheme")), scheme);
    // The system look comes after the schemes in the list, so its index equals their count: the
    // four schemes take 0 to 3 and it takes 4.
    EXPECT_EQ(GetProfileInt(kSettings, QStringLiteral("Color Scheme Selection"), -1), schemes.size());
}

TEST_F(LookTest, EachBuiltInSchemeAppliesItsPalette)
{
    QString styleFile;
    QString scheme;
    SkinManager::GetSkinSettings(styleFile, scheme);
    // Taken before any scheme is applied, so that the last step has the desktop's own colour to
    // compare with.
    const QColor desktop = windowColour();
    const StyleFile file = StyleFile::load(styleFile);
    ASSERT_TRUE(file.isValid());
    for (const QString& name : file.schemeNames()) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(SkinManager::LoadSkin(styleFile, name, nullptr));
        EXPECT_EQ(windowColour(), file.scheme(name)->palette.color(QPalette::Window));
        EXPECT_FALSE(qApp->styleSheet().isEmpty());
    }
    EXPECT_EQ(file.scheme(QStringLiteral("normalblack.ini"))->palette.color(QPalette::Text),
              QColor(QStringLiteral("#e6e6e6")));
    // The name of the system look is matched without regard to case. Choosing it has to undo both
    // parts of a scheme, the palette and the style sheet.
    ASSERT_TRUE(SkinManager::LoadSkin(styleFile, QStringLiteral("SYSTEM default"), nullptr));
    EXPECT_EQ(windowColour(), desktop);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

TEST_F(LookTest, UnusableStyleFilesAreReportedAndKeepTheLook)
{
    QString styleFile;
    QString scheme;
    SkinManager::GetSkinSettings(styleFile, scheme);
    // Starting from a loaded scheme matters: a failed load that fell back to the system look would
    // then not pass for one that kept the current look.
    ASSERT_TRUE(SkinManager::LoadSkin(styleFile, QStringLiteral("normalaqua.ini"), nullptr));
    const QColor aqua = windowColour();

    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    // The first sample contains a zero byte, at which a plain C string would end, so its length of
    // 10 is given explicitly. The last one is a single byte over the size limit.
    const Case cases[] = {
        {"look.cjstyles", QByteArray("MZ\x90\0binary", 10), "binary style library"},
        {"garbage.qxstyles", QByteArray("{\"format\": \"Kestrava sty"), "not a Kestrava style file"},
        {"other.qxstyles", QByteArray("{\"format\": \"something else\"}"), "not a Kestrava style file"},
        {"empty.qxstyles", QByteArray("{\"format\": \"Kestrava styles\", \"schemes\": []}"),
         "holds no colour schemes"},
        {"huge.qxstyles", QByteArray(StyleFile::kMaxBytes + 1, ' '), "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(QString::fromLatin1(c.name), c.bytes);
        QString error;
        // The scheme name is one the default style file holds, so the refusal comes from the file,
        // and the message must say which kind of problem it was.
        EXPECT_FALSE(SkinManager::LoadSkin(path, QStringLiteral("normalblue.ini"), nullptr, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << error.toStdString();
        EXPECT_EQ(windowColour(), aqua);

        // The dialog says so and leaves the settings alone.
        f.ui.prompter.messages.clear();
        // The dialog is given the schemes of the good file; only ApplyStyleFile meets the bad one.
        // The recorded messages were cleared just before, so the single message expected belongs
        // to this case.
        CColorThemeDlg dialog(ListColourSchemes(styleFile));
        dialog.ApplyStyleFile(path);
        ASSERT_EQ(f.ui.prompter.messages.size(), 1u);
        EXPECT_TRUE(f.ui.prompter.messages[0].text.contains(QLatin1String(c.message)));
        EXPECT_NE(GetProfileString(kSettings, QStringLiteral("Skin Style")), path);
        EXPECT_EQ(windowColour(), aqua);
    }
    QString error;
    // Here the file is good and only the scheme is unknown, which is also an error that leaves the
    // look as it was.
    EXPECT_FALSE(SkinManager::LoadSkin(styleFile, QStringLiteral("normalpink.ini"), nullptr, &error));
    EXPECT_TRUE(error.contains(QLatin1String("no colour scheme")));
    EXPECT_EQ(windowColour(), aqua);
}

TEST_F(LookTest, StyleFileFromTheStylesFolderBesideTheProgram)
{
    const QString name = QStringLiteral("brevalo.qxstyles");
    // The folder is whatever precedes the last slash of the stored path: "/opt/k/bin/kestrava"
    // gives "/opt/k/bin" and so "/opt/k/bin/Styles/". "kestrava" and "/kestrava" leave nothing
    // before "/Styles/". With no path stored, the running program's own directory is used.
    const struct
    {
        QString stylesPath;
        QString expected;
    } cases[] = {
        {QString(), QCoreApplication::applicationDirPath() + QStringLiteral("/Styles/") + name},
        {QStringLiteral("kestrava"), QStringLiteral("/Styles/") + name},
        {QStringLiteral("/kestrava"), QStringLiteral("/Styles/") + name},
        {QStringLiteral("/opt/k/bin/kestrava"), QStringLiteral("/opt/k/bin/Styles/") + name},
    };
    for (const auto& c : cases) {
        WriteProfileString(kSettings, QStringLiteral("Styles Path"), c.stylesPath);
        EXPECT_EQ(CTarnwickFrame::StylesFolderStyleFile(name), c.expected)
            << c.stylesPath.toStdString();
    }

    // A missing file leaves the look alone and creates nothing.
    const QString program = f.dataRoot.filePath(QStringLiteral("kestrava"));
    // The setting names the program, not its folder. Dropping the last part leaves the data root,
    // so the Styles folder is looked for there.
    WriteProfileString(kSettings, QStringLiteral("Styles Path"), program);
    CTarnwickFrame frame;
    const QColor before = windowColour();
    EXPECT_FALSE(frame.LoadSkinFromStylesFolder(name, QStringLiteral("NormalBlue.ini")));
    EXPECT_FALSE(QFileInfo::exists(f.dataRoot.filePath(QStringLiteral("Styles"))));
    EXPECT_EQ(windowColour(), before);

    // Present, its scheme is applied.
    QString styleFile;
    QString scheme;
    SkinManager::GetSkinSettings(styleFile, scheme);
    ASSERT_TRUE(QDir().mkpath(f.dataRoot.filePath(QStringLiteral("Styles"))));
    // The copy is placed at the very path the frame will compute, so this step relies on the
    // stored path set above.
    ASSERT_TRUE(QFile::copy(styleFile, CTarnwickFrame::StylesFolderStyleFile(name)));
    // The scheme is asked for as "NormalBlue.ini" although the file lists "normalblue.ini";
    // LoadSkin and scheme() both accept either spelling.
    EXPECT_TRUE(frame.LoadSkinFromStylesFolder(name, QStringLiteral("NormalBlue.ini")));
    EXPECT_EQ(windowColour(), StyleFile::load(styleFile)
                                  .scheme(QStringLiteral("NormalBlue.ini"))
                                  ->palette.color(QPalette::Window));
}

TEST_F(LookTest, SchemeDialogListsSchemesAndAppliesTheChoice)
{
    // The shown text drops a leading "normal" and the ".ini" ending and capitalises each word:
    // "normaldark gray.ini" becomes "dark gray", then "Dark Gray". "silver" has neither part and
    // is only capitalised.
    const struct
    {
        const char* scheme;
        const char* shown;
    } names[] = {{"normalblue.ini", "Blue"}, {"normaldark gray.ini", "Dark Gray"}, {"silver", "Silver"}};
    for (const auto& n : names)
        EXPECT_EQ(CColorThemeDlg::SchemeDisplayText(QString::fromLatin1(n.scheme)),
                  QString::fromLatin1(n.shown));

    QString styleFile;
    QString scheme;
    SkinManager::GetSkinSettings(styleFile, scheme);
    const QStringList schemes = ListColourSchemes(styleFile);
    // Must be stored before the dialog is built, since that is when the starting entry is chosen.
    // Valid entries run from 0 to schemes.size(), so 99 falls back to 0.
    WriteProfileInt(kSettings, QStringLiteral("Color Scheme Selection"), 99);
    CColorThemeDlg dialog(schemes);
    QComboBox* combo = dialog.schemeCombo();
    // One entry more than there are schemes, because the system look is added at the end.
    ASSERT_EQ(combo->count(), schemes.size() + 1);
    EXPECT_EQ(combo->currentIndex(), 0); // a stored index outside the list
    EXPECT_EQ(combo->itemText(combo->count() - 1), QStringLiteral("System Default"));
    EXPECT_EQ(dialog.styleFileText(), QStringLiteral("brevalo.qxstyles"));

    // Choosing an entry stores its name and index and applies the scheme at once, without any
    // confirmation. Index 3 is the last scheme here, just before the system entry.
    dialog.OnSchemeSelected(3);
    EXPECT_EQ(GetProfileString(kSettings, QStringLiteral("Color Scheme")), schemes[3]);
    EXPECT_EQ(GetProfileInt(kSettings, QStringLiteral("Color Scheme Selection"), -1), 3);
    EXPECT_EQ(windowColour(), StyleFile::load(styleFile).scheme(schemes[3])->palette.color(QPalette::Window));

    // Loading a style file selects "System Default" and keeps the scheme name.
    const QString copy = f.dataRoot.filePath(QStringLiteral("mine.qxstyles"));
    // The copy holds the same schemes under another path, so what changes in the settings is the
    // file and not the choice of schemes.
    ASSERT_TRUE(QFile::copy(styleFile, copy));
    dialog.ApplyStyleFile(copy);
    EXPECT_EQ(combo->currentIndex(), schemes.size());
    EXPECT_EQ(GetProfileString(kSettings, QStringLiteral("Skin Style")), copy);
    EXPECT_EQ(GetProfileString(kSettings, QStringLiteral("Color Scheme")), schemes[3]);
    EXPECT_EQ(dialog.styleFileText(), QStringLiteral("mine.qxstyles"));
    EXPECT_TRUE(dialog.changed());

    // The toolbar options only apply without the ribbon.
    dialog.ribbonCheck()->click();
    // Each click is stored at once. The default of 0 makes sure that a 1 read here was really
    // written.
    EXPECT_EQ(GetProfileInt(kSettings, QStringLiteral("Use Ribbon"), 0), 1);
    EXPECT_FALSE(dialog.labelsCheck()->isEnabled());
    EXPECT_FALSE(dialog.largeCheck()->isEnabled());
    dialog.ribbonCheck()->click();
    EXPECT_TRUE(dialog.largeCheck()->isEnabled());
}

TEST_F(LookTest, ToolbarOptionsReachTheFrame)
{
    CTarnwickFrame frame;
    ASSERT_TRUE(frame.Create({}));
    auto* bar = frame.addToolBar(QStringLiteral("Test"));
    bar->addAction(frame.commands().action(57664));
    WriteProfileInt(kSettings, QStringLiteral("Toolbar Labels"), 0);
    WriteProfileInt(kSettings, QStringLiteral("Large Toolbar Buttons"), 1);
    // Both calls are given only the frame and take the choice from the profile, so the settings
    // have to be written first. The bar already exists at this point, which shows that existing
    // bars are changed too.
    SkinManager::ApplyToolbarLabels(frame);
    SkinManager::ApplyLargeButtons(frame);
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(bar->iconSize(), QSize(32, 32));
    // The frame's actions carry their images once it is created.
    EXPECT_FALSE(frame.commands().action(57664)->icon().isNull());
    EXPECT_FALSE(frame.commands().action(2112)->icon().isNull());
}

TEST(Splash, PictureNextToTheProgramReplacesTheBuiltInOne)
{
    QTemporaryDir dir;
    {
        CSplashWnd splash(dir.path());
        // The folder is still empty, so loading succeeds with the built-in picture.
        ASSERT_TRUE(splash.LoadBitmap());
        EXPECT_FALSE(splash.loadedFromFile());
        EXPECT_FALSE(splash.picture().isNull());
    }
    // A file that is no picture is passed over.
    QFile broken(dir.filePath(QStringLiteral("Splash.bmp")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a bitmap");
    // Closed before the splash reads it, because the text could otherwise still sit in the file's
    // buffer.
    broken.close();
    {
        CSplashWnd splash(dir.path());
        ASSERT_TRUE(splash.LoadBitmap());
        EXPECT_FALSE(splash.loadedFromFile());
    }
    QImage own(40, 30, QImage::Format_RGB32);
    own.fill(QColor(Qt::darkGreen));
    // One corner pixel gets the transparent colour. BMP keeps pixel values exactly, so it is still
    // that colour after saving and loading; a lossy format could shift it and nothing would be cut
    // out.
    own.setPixel(0, 0, CSplashWnd::kTransparentColour);
    ASSERT_TRUE(own.save(dir.filePath(QStringLiteral("Splash.bmp")), "BMP"));
    CSplashWnd splash(dir.path());
    ASSERT_TRUE(splash.Create());
    EXPECT_TRUE(splash.loadedFromFile());
    EXPECT_EQ(splash.size(), QSize(40, 30));
    // Magenta is cut out of the window's shape.
    EXPECT_FALSE(splash.mask().contains(QPoint(0, 0)));
    // The neighbouring pixel is dark green and stays in the shape, so the cut covers the marked
    // pixel alone.
    EXPECT_TRUE(splash.mask().contains(QPoint(1, 0)));
}

TEST(Splash, OnlyTheProgramClosesItOnce)
{
    QTemporaryDir dir;
    CSplashFactory factory(dir.path());
    ASSERT_TRUE(factory.Create());
    CSplashWnd* window = factory.window();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->close()); // the user's close request is refused
    EXPECT_TRUE(window->isVisible());
    // The first Destroy removes the window and returns true; the second finds none and returns
    // false. The local window pointer must not be used after this line.
    EXPECT_TRUE(factory.Destroy());
    EXPECT_EQ(factory.window(), nullptr);
    EXPECT_FALSE(factory.Destroy());
}

TEST(AboutBox, ShowsTheBuiltInTextsAndOpensTheUpdatePage)
{
    ShellFixture f;
    CCustomAboutDlg about;
    // The expected texts come from the functions that supply them, so new wording or a new version
    // needs no change here. Only the "About " prefix and the date label are fixed.
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About ") + GetProductTitle());
    EXPECT_EQ(about.fieldText(1150), GetProductTitle());
    EXPECT_EQ(about.fieldText(1152), GetAboutText());
    EXPECT_EQ(about.fieldText(1039), GetRegistryKeyText());
    EXPECT_EQ(about.fieldText(1040), FormatHiddenText());
    EXPECT_EQ(about.fieldText(1044), QStringLiteral(" Build Date: ") + GetVersionStamp());
    about.show();
    about.updatesButton()->click();
    ASSERT_EQ(f.ui.urlOpener.opened.size(), 1u);
    EXPECT_TRUE(f.ui.urlOpener.opened[0].toString().contains(QStringLiteral("page=update")));
    EXPECT_TRUE(about.isVisible()); // the box stays open
}

TEST(QuickHelp, TopicsOfTheHelpPane)
{
    CPaneHelpView view;
    // Has to run before the body is read, as this is the step that puts the product title there.
    view.OnInitialUpdate();
    EXPECT_EQ(view.body(), QStringLiteral("<h4>") + GetProductTitle() + QStringLiteral("</h4>"));
    // An empty key shows the "not available" topic, without its comment tags.
    EXPECT_TRUE(view.ShowTopic(QString()));
    EXPECT_TRUE(view.body().contains(QStringLiteral("<h4>Help Not Available</h4>")));
    EXPECT_FALSE(view.body().contains(QStringLiteral("[[end]]")));
    // A dash at the start would be the remainder of a comment tag that was only partly removed.
    EXPECT_FALSE(view.body().trimmed().startsWith(QLatin1Char('-')));
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Help is not available")));
    // Keys are matched exactly.
    EXPECT_FALSE(view.ShowTopic(QStringLiteral("[[NA]]")));
    // A failed lookup still replaces the body, so the previous topic does not stay on screen as if
    // it were the answer.
    EXPECT_EQ(view.body(), QStringLiteral("<p>Help Not Available for this Topic</p>"));
    // Another topic file; one that does not exist has no topics at all.
    view.SetTopicResource(135);
    EXPECT_TRUE(view.ShowTopic(QString()));
    EXPECT_TRUE(view.body().contains(QStringLiteral("Quick Help")));
    // Switching drops the topics of the earlier file: the same key that was found a moment ago now
    // fails.
    view.SetTopicResource(9999);
    EXPECT_FALSE(view.ShowTopic(QString()));
}

TEST(WebLinks, LinkCommandsAndTheBannerOpenSitePages)
{
    ShellFixture f;
    CTarnwickFrame frame;
    frame.Create({});
    const struct
    {
        int command;
        const char* page;
    } links[] = {{2112, "home"},     {2114, "docs"}, {2113, "more"}, {2279, "share"},
                 {2280, "facebook"}, {2281, "twitter"}, {2282, "rss"}, {2352, "more"}};
    for (const auto& link : links) {
        SCOPED_TRACE(link.command);
        // Cleared on each pass, so the single address expected below was opened by this command.
        f.ui.urlOpener.opened.clear();
        ASSERT_TRUE(TriggerCommand(frame.commands(), link.command));
        ASSERT_EQ(f.ui.urlOpener.opened.size(), 1u);
        const QString url = f.ui.urlOpener.opened[0].toString();
        // Including "&version=" pins the end of the page name, so "more" could not match a longer
        // name that starts the same way. Commands 2113 and 2352 both lead to that page.
        EXPECT_TRUE(url.contains(QStringLiteral("page=") + QLatin1String(link.page) +
                                 QStringLiteral("&version=")))
            << url.toStdString();
    }
    // The banner announces the build; a click on it looks for a newer one.
    EXPECT_TRUE(frame.bannerText().contains(GetVersionStamp()));
    f.ui.urlOpener.opened.clear();
    // Command 2115 stands for the click on the banner and leads to the update page, which none of
    // the commands in the table opens.
    TriggerCommand(frame.commands(), 2115);
    ASSERT_EQ(f.ui.urlOpener.opened.size(), 1u);
    EXPECT_TRUE(f.ui.urlOpener.opened[0].toString().contains(QStringLiteral("page=update")));
}

} // namespace
