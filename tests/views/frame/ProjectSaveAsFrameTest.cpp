#include "DomainListFixture.h"
#include "MainFrameFixture.h"

#include "foundation/Folders.h"
#include "shell/CProjectSaveAsDlg.h"
#include "uikit/CPersistentComboBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

/// The open project "Kept" with two domains in the real main window, saved
/// under other names through File > Save As and its real dialog.
class ProjectSaveAsFrameTest : public MainFrameFixture
{
protected:
    ProjectSaveAsFrameTest()
    {
        EXPECT_TRUE(doc().NewProject(QStringLiteral("Kept"), GetDataDirectory()));
        AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("b.com")});
        EXPECT_TRUE(doc().DoFileSave());
        frame->UpdateFrameTitle();
        kept = doc().GetPathName();
        keptTitle = frame->windowTitle();
    }

    /// File > Save As, typing `name` into the dialog and pressing OK.
    void saveAs(const QString& name)
    {
        AnswerNextModal<CProjectSaveAsDlg>([name](CProjectSaveAsDlg& dialog) {
            dialog.combo()->setEditText(name);
            dialog.accept();
        });
        trigger(2209);
        QCoreApplication::processEvents();
    }

    /// File > Save; the number of Save As dialogs it opened (each cancelled).
    int saveOpeningDialogs()
    {
        int shown = 0;
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&shown] {
            if (auto* dialog = qobject_cast<CProjectSaveAsDlg*>(QApplication::activeModalWidget())) {
                ++shown;
                dialog->reject();
            }
        });
        closer.start();
        trigger(57603);
        return shown;
    }

    /// The folders of the data store.
    static QStringList storeFolders()
    {
        return QDir(GetDataDirectory()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    /// What the open project is, as the document and the window show it.
    void expectStillKept()
    {
        EXPECT_EQ(doc().GetProjectName(), QStringLiteral("Kept"));
        EXPECT_EQ(doc().GetTitle(), QStringLiteral("Kept"));
        EXPECT_EQ(doc().GetPathName(), kept);
        EXPECT_EQ(frame->windowTitle(), keptTitle);
        EXPECT_EQ(storeFolders(), QStringList{QStringLiteral("Kept")});
        // The project is still held: another document cannot open it.
        CKestravaDoc other;
        EXPECT_FALSE(other.OpenDocumentFile(kept));
    }

    QString kept;
    QString keptTitle;
};

TEST_F(ProjectSaveAsFrameTest, ASaveAsThatFailsLeavesTheProjectAsItWas)
{
    struct Case
    {
        const char* name;
        QString typed;
        const char* told; // the message holds this
    };
    const Case cases[] = {
        {"a name longer than a file name may be", QString(300, QLatin1Char('n')),
         "too long for the file system"},
        {"a name whose folder cannot be made", QStringLiteral("Blocked"), "Error saving file."},
    };
    // A file where the project folder would go.
    QFile blocker(GetDataDirectory() + QStringLiteral("Blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.prompter.messages.clear();
        doc().SetModifiedFlag();

        saveAs(c.typed);
        ASSERT_FALSE(ui.prompter.messages.empty());
        EXPECT_TRUE(ui.prompter.messages.back().text.contains(QLatin1String(c.told)))
            << ui.prompter.messages.back().text.toStdString();
        expectStillKept();
        EXPECT_TRUE(doc().IsModified());

        // The next Save writes the project where it was.
        ui.prompter.messages.clear();
        EXPECT_EQ(saveOpeningDialogs(), 0);
        EXPECT_TRUE(ui.prompter.messages.empty());
        EXPECT_FALSE(doc().IsModified());
        EXPECT_EQ(doc().GetPathName(), kept);
    }
}

TEST_F(ProjectSaveAsFrameTest, ARememberedLongNameKeepsTheDialogOnTheScreen)
{
    saveAs(QString(300, QLatin1Char('n')));
    ASSERT_EQ(doc().GetTitle(), QStringLiteral("Kept"));

    QRect dialogFrame;
    QRect screen;
    QRect okButton;
    int hinted = 0;
    AnswerNextModal<CProjectSaveAsDlg>([&](CProjectSaveAsDlg& dialog) {
        EXPECT_EQ(dialog.combo()->itemText(0).size(), 300); // it is remembered
        dialogFrame = dialog.frameGeometry();
        // A window manager may give the dialog the size it asks for.
        hinted = dialog.sizeHint().width();
        screen = dialog.screen()->availableGeometry();
        const auto* buttons = dialog.findChild<QDialogButtonBox*>();
        const QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
        if (ok)
            okButton = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        dialog.reject();
    });
    trigger(2209);
    QCoreApplication::processEvents();
    ASSERT_FALSE(screen.isEmpty());
    EXPECT_LE(dialogFrame.width(), screen.width());
    EXPECT_LE(hinted, screen.width());
    EXPECT_TRUE(screen.contains(okButton)) << okButton.x() << "," << okButton.width();
    EXPECT_EQ(doc().GetTitle(), QStringLiteral("Kept"));
}

} // namespace
