/*
 * Runs the widget-backed prompter, progress reporter, file dialogs and clipboard against real Qt
 * widgets. A call that shows a modal dialog blocks in that dialog's event loop, so the tests queue
 * a zero-delay timer beforehand. The timer fires inside the loop, finds the dialog through
 * activeModalWidget() and works its keys or buttons, after which the blocked call returns the
 * answer to check. Each test holds a TempProfile, so the profile registry uses a temporary folder
 * meanwhile.
 */
#include "ShellFixture.h"

#include "shell/WidgetSeams.h"
#include "uikit/CProgressDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

/// Once the message box is up, records its text format and closes it with
/// the button (or Escape when `button` is NoButton).
void answerNextBox(QMessageBox::StandardButton button, Qt::TextFormat* format)
{
    // Call this before the blocking call, since the timer needs that call's event loop to fire.
    // `format` is written only then, so it must outlive the box.
    QTimer::singleShot(0, [button, format] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed ASSERT returns from this lambda only; the test itself goes on.
        ASSERT_NE(box, nullptr);
        *format = box->textFormat();
        if (button == QMessageBox::NoButton) {
            // Escape stands for QMessageBox's Cancel button here, which covers leaving the box
            // without clicking. sendEvent delivers at once and takes no ownership, so the event
            // can live on the stack.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
        } else {
            box->button(button)->click();
        }
    });
}

} // namespace

TEST(WidgetMessagePrompter, AnswersWithTheButtonPressed)
{
    const struct
    {
        MessageButtons buttons;
        QMessageBox::StandardButton press;
        MessageAnswer answer;
    } cases[] = {
        {MessageButtons::Ok, QMessageBox::Ok, MessageAnswer::Ok},
        {MessageButtons::YesNoCancel, QMessageBox::No, MessageAnswer::No},
        {MessageButtons::YesNoCancel, QMessageBox::Yes, MessageAnswer::Yes},
        {MessageButtons::YesNoCancel, QMessageBox::NoButton, MessageAnswer::Cancel},
        {MessageButtons::RetryCancel, QMessageBox::Retry, MessageAnswer::Retry},
        {MessageButtons::AbortRetryIgnore, QMessageBox::Ignore, MessageAnswer::Ignore},
    };
    TempProfile profile;
    WidgetMessagePrompter prompter;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.press));
        // Starts as a value the check below does not accept, so a box that was never seen cannot
        // pass.
        Qt::TextFormat format = Qt::AutoText;
        answerNextBox(c.press, &format);
        EXPECT_EQ(prompter.showMessage(QStringLiteral("<b>reply</b>"), QString(), c.buttons,
                                       MessageIcon::Question),
                  c.answer);
        EXPECT_EQ(format, Qt::PlainText); // outside text never renders as markup
    }
}

TEST(WidgetMessagePrompter, DestructiveQuestionDefaultsToNoAndOwnMarkupRenders)
{
    TempProfile profile;
    WidgetMessagePrompter prompter;
    // With YesNoCancel there is a third candidate for the default, so both sets are tried; a
    // default of Yes or Cancel would give another answer than No.
    for (const MessageButtons buttons : {MessageButtons::YesNo, MessageButtons::YesNoCancel}) {
        // Enter presses the default button.
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(box, &enter);
        });
        EXPECT_EQ(prompter.askDestructive(QStringLiteral("Delete all?"), QString(), buttons),
                  MessageAnswer::No);
    }
    // The counterpart of the plain-text check in the test before: markup passed to showRichMessage
    // must reach the box as rich text.
    Qt::TextFormat format = Qt::AutoText;
    answerNextBox(QMessageBox::Ok, &format);
    prompter.showRichMessage(QStringLiteral("<b>Name</b>"), QString(), MessageButtons::Ok,
                             MessageIcon::Information);
    EXPECT_EQ(format, Qt::RichText);
}

TEST(WidgetProgressReporter, DrivesTheProgressDialog)
{
    TempProfile profile;
    WidgetProgressReporter progress;
    EXPECT_TRUE(progress.start(QStringLiteral("Deleting Domains")));
    EXPECT_TRUE(progress.dialog().isVisible());
    EXPECT_EQ(progress.dialog().statusText(), QStringLiteral("Deleting Domains"));
    progress.setPercent(40);
    EXPECT_EQ(progress.dialog().percentText(), QStringLiteral("40%"));
    EXPECT_FALSE(progress.takeCancel());
    // QDialog calls reject() itself when the user presses Escape, so this plays a cancel by the
    // user.
    progress.dialog().reject();
    EXPECT_TRUE(progress.takeCancel());
    // Taking a cancel also clears it, so one press is reported once: true on the first call, false
    // on this one.
    EXPECT_FALSE(progress.takeCancel());
    progress.finish();
    EXPECT_FALSE(progress.dialog().isVisible());
}

TEST(WidgetProgressReporter, ALoopOfQuickStepsStillSeesCancel)
{
    TempProfile profile;
    WidgetProgressReporter progress;
    progress.start(QString());
    // The press waits as an event while the loop's steps are far shorter
    // than the pause between two passes of the event loop.
    QTimer::singleShot(0, &progress.dialog(), [&progress] { progress.dialog().reject(); });
    // The 10-second cap ends the loop when a cancel never arrives, so the test fails on the check
    // below and does not hang.
    QElapsedTimer running;
    running.start();
    bool cancelled = false;
    for (int step = 0; !cancelled && running.elapsed() < 10000; ++step) {
        // The remainder keeps the value within 0 to 99 however long the loop runs: step 250 shows
        // 50. The loop runs no events of its own, so the queued reject can arrive only if one of
        // these two progress calls processes them.
        progress.setPercent(step % 100);
        cancelled = progress.takeCancel();
    }
    EXPECT_TRUE(cancelled);
    progress.finish();
}

TEST(WidgetFileDialogs, SaveDialogGivesABareNameTheDefaultSuffix)
{
    const struct
    {
        const char* typed;
        const char* suffix;
        const char* saved;
        // Whether the dialog must ask before replacing a file.
        bool overwriteAsked;
    } cases[] = {
        {"export5", "csv", "export5.csv", false},
        {"export5.txt", "csv", "export5.txt", false},
        {"notes", "", "notes", false},
        // The question about an existing file names the file with its suffix.
        {"old", "csv", "old.csv", true},
    };
    TempProfile profile;
    QTemporaryDir folder;
    // Only "old.csv" exists, not "old". The question can therefore come up for the typed "old"
    // only if the suffix is added before the dialog looks for an existing file.
    QFile existing(folder.filePath(QStringLiteral("old.csv")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    WidgetFileDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Stays empty unless an overwrite question is seen, so the checks below read emptiness as
        // "not asked".
        QString question;
        QTimer::singleShot(0, [&c, &question] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // This is the object name of the name box inside Qt's own dialog widget, so the lookup
            // depends on that dialog being shown and not the desktop's native one.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) {
                ADD_FAILURE() << "the dialog has no file name box";
                // Closes the dialog so that saveFileName can return; otherwise its event loop
                // would keep the test waiting.
                dialog->reject();
                return;
            }
            QTest::keyClicks(name, QString::fromUtf8(c.typed));
            // Yes to an overwrite question, should one come.
            QTimer::singleShot(0, [&question] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    question = box->text();
                    box->button(QMessageBox::Yes)->click();
                }
            });
            // Return may open the overwrite question inside this very call, which then does not
            // come back until the question is answered. The timer that answers it must therefore
            // be queued already.
            QTest::keyClick(name, Qt::Key_Return);
        });
        const QString saved = dialogs.saveFileName(
            QStringLiteral("Save File Name"), folder.path() + QLatin1Char('/'),
            QStringLiteral("CSV Files (*.csv);;All Files (*)"), QString::fromUtf8(c.suffix));
        EXPECT_EQ(saved, folder.filePath(QString::fromUtf8(c.saved)));
        EXPECT_EQ(!question.isEmpty(), c.overwriteAsked) << question.toStdString();
        if (c.overwriteAsked) {
            EXPECT_TRUE(question.contains(QString::fromUtf8(c.saved))) << question.toStdString();
        }
    }
}

TEST(WidgetClipboard, KeepsPlainText)
{
    TempProfile profile;
    WidgetClipboard clipboard;
    // The tab between the names has to come back unchanged.
    ASSERT_TRUE(clipboard.setText(QStringLiteral("example.com\texample.net")));
    EXPECT_EQ(clipboard.text(), QStringLiteral("example.com\texample.net"));
}
