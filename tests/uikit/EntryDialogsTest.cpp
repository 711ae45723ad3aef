/*
 * Checks the entry dialogs the way a caller uses them: set the public fields, call OnInitDialog,
 * change the controls, call OnOK, then read the outcome from the fields, the controls and the
 * profile. Most tests make these calls directly and need no event loop. The typing test runs
 * DoModal instead, because it depends on which control really has the focus. The last test checks
 * the table of default window rectangles.
 */
#include "uikit/CMenuListDlg.h"
#include "uikit/CMultiRowEntryDlg.h"
#include "uikit/CPersistentComboBox.h"
#include "uikit/CSingleRowEntryDlg.h"
#include "uikit/DefaultWindowRect.h"
#include "uikit/WordPosition.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "platform/RegistryProfile.h"
#include "support/TempProfile.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kWordPosition = QStringLiteral("Word Position");

QStringList comboTexts(const QComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

// The mode decides which texts are offered, which one is selected and whether the user may change
// it. The free choice offers all texts and keeps the stored index, a plain 3 fixes that index, and
// the start and end modes offer just the first two texts.
TEST(EntryDialogsTest, MultiRowPositionModes)
{
    const QStringList two = WordPositionTexts().mid(0, 2);
    const struct
    {
        int mode;
        // The position in the profile before the dialog is built. In the start-or-end mode a
        // stored 3 lies outside the two choices and becomes 0, while a stored 1 is kept.
        int stored;
        QStringList choices;
        int selected;
        bool enabled;
    } cases[] = {
        {CMultiRowEntryDlg::kFreeChoice, 2, WordPositionTexts(), 2, true},
        {3, 0, WordPositionTexts(), 3, false},
        {CMultiRowEntryDlg::kFixedStart, 4, two, 0, false},
        {CMultiRowEntryDlg::kFixedEnd, 0, two, 1, false},
        {CMultiRowEntryDlg::kStartOrEndChoice, 3, two, 0, true},
        {CMultiRowEntryDlg::kStartOrEndChoice, 1, two, 1, true},
    };
    for (const auto& c : cases) {
        TempProfile profile;
        // This must come before the dialog is built, because the constructor already takes
        // wordPosition from the profile.
        WriteProfileInt(kSettings, kWordPosition, c.stored);
        CMultiRowEntryDlg dialog;
        EXPECT_EQ(dialog.wordPosition, c.stored);
        dialog.positionMode = c.mode;
        dialog.OnInitDialog();
        EXPECT_EQ(comboTexts(*dialog.positionCombo()), c.choices) << c.mode;
        EXPECT_EQ(dialog.positionCombo()->currentIndex(), c.selected) << c.mode;
        EXPECT_EQ(dialog.positionCombo()->isEnabled(), c.enabled) << c.mode;
        // In the second case, for example, this replaces the stored 0 with the fixed 3.
        dialog.OnOK();
        // The index shown is what is stored, also for a fixed choice.
        EXPECT_EQ(GetProfileInt(kSettings, kWordPosition, -1), c.selected) << c.mode;
    }
}

TEST(EntryDialogsTest, MultiRowTextCaptionAndHiddenPosition)
{
    TempProfile profile;
    CMultiRowEntryDlg dialog;
    dialog.caption = QStringLiteral("Edit List");
    dialog.prompt = QStringLiteral("Type the words");
    dialog.hidePosition = true;
    // Callers use CRLF line ends and the text box uses LF. The text is converted on the way in and
    // back again in OnOK, so "a\nb\nc" in the box returns as "a\r\nb\r\nc".
    dialog.text = QStringLiteral("one\r\ntwo");
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit List"));
    // isHidden looks at the control's own state; isVisible would also depend on the dialog being
    // on screen.
    EXPECT_TRUE(dialog.positionLabel()->isHidden());
    EXPECT_TRUE(dialog.positionCombo()->isHidden());
    EXPECT_EQ(dialog.textBox()->toPlainText(), QStringLiteral("one\ntwo"));
    dialog.textBox()->setPlainText(QStringLiteral("a\nb\nc"));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.text, QStringLiteral("a\r\nb\r\nc"));
    // The window placement must be in the profile by the time OnOK returns.
    EXPECT_FALSE(
        ProfileRegistry::application()
            ->readString(QStringLiteral("Multi Row Entry Dlg"), QStringLiteral("WindowPlacement"))
            .isEmpty());
}

TEST(EntryDialogsTest, MultiRowReadOnly)
{
    TempProfile profile;
    CMultiRowEntryDlg dialog;
    dialog.readOnly = true;
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.okButton()->isHidden());
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("Close"));
    EXPECT_FALSE(dialog.textBox()->isEnabled());
}

// The caption doubles as the history section, so each caption has a list of its own. A dialog
// without a caption gets "Enter the name" in OnInitDialog and uses that as its section.
TEST(EntryDialogsTest, SingleRowHistoryByCaption)
{
    TempProfile profile;
    {
        CSingleRowEntryDlg dialog;
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.caption, QStringLiteral("Enter the name"));
        EXPECT_EQ(dialog.combo()->section(), QStringLiteral("Enter the name"));
    }
    CSingleRowEntryDlg dialog;
    dialog.caption = QStringLiteral("Find Text");
    dialog.text = QStringLiteral("start");
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Find Text"));
    EXPECT_EQ(dialog.combo()->currentText(), QStringLiteral("start"));

    dialog.combo()->setEditText(QStringLiteral("   "));
    dialog.OnOK();
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "an empty line keeps the dialog open";

    // The same dialog goes on after the refused attempt. The spaces must be gone from both the
    // returned text and the history entry.
    dialog.combo()->setEditText(QStringLiteral("  shop  "));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.text, QStringLiteral("shop"));
    EXPECT_EQ(comboTexts(*dialog.combo()), QStringList{QStringLiteral("shop")});
}

// What the dialog opens with has to be selected, so that the first key replaces it. Otherwise
// typing "flux" over "zzzz" would leave parts of both in the box.
TEST(EntryDialogsTest, SingleRowTypingReplacesTheTextItOpensWith)
{
    // The text comes from the history's last entry or from the caller.
    const struct
    {
        // Stored as the Selection before the dialog opens. It is shown when the caller gives no
        // text; in the third case "given" wins over "old".
        const char* remembered;
        const char* given;
        const char* shown;
    } cases[] = {
        {"zzzz", "", "zzzz"},
        {"", "60", "60"},
        {"old", "given", "given"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        TempProfile profile;
        ProfileRegistry::application()->writeString(QStringLiteral("Find Text"),
                                                    QStringLiteral("Selection"),
                                                    QString::fromUtf8(c.remembered));
        CSingleRowEntryDlg dialog;
        dialog.caption = QStringLiteral("Find Text");
        dialog.text = QString::fromUtf8(c.given);
        QString shown;
        // DoModal blocks in its own event loop, so the user's steps are queued beforehand and run
        // once that loop is going. The references stay valid because dialog and shown outlive the
        // DoModal call.
        QTimer::singleShot(0, [&dialog, &shown] {
            shown = dialog.combo()->currentText();
            // The keys go where the user's typing goes: the focused box.
            QWidget* focus = dialog.focusWidget();
            // Without this way out nobody would close the dialog and DoModal would never return.
            // After reject the check on its result stops the test.
            if (!focus) {
                ADD_FAILURE() << "nothing has the focus";
                dialog.reject();
                return;
            }
            // An editable combo box can leave the focus to its inner line edit, so both are
            // accepted.
            EXPECT_TRUE(focus == dialog.combo() || dialog.combo()->isAncestorOf(focus));
            QTest::keyClicks(focus, QStringLiteral("flux"));
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        ASSERT_EQ(dialog.DoModal(), QDialog::Accepted);
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        EXPECT_EQ(dialog.text, QStringLiteral("flux"));
    }
}

TEST(EntryDialogsTest, SingleRowClearDeletesHistoryAndStaysOpen)
{
    TempProfile profile;
    auto store = ProfileRegistry::application();
    // The history is written by hand in its stored form, a Count and keys from "1".
    store->writeInt(QStringLiteral("Auto Whois"), QStringLiteral("Count"), 1);
    store->writeString(QStringLiteral("Auto Whois"), QStringLiteral("1"), QStringLiteral("60"));
    CSingleRowEntryDlg dialog;
    dialog.caption = QStringLiteral("Auto Whois");
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.combo()->count(), 1);
    // The clear word also works in lower case. It empties the list and its stored Count but is not
    // an answer, so the dialog stays open.
    dialog.combo()->setEditText(QStringLiteral("<clear>"));
    dialog.OnOK();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.combo()->count(), 0);
    EXPECT_EQ(store->readInt(QStringLiteral("Auto Whois"), QStringLiteral("Count"), -1), 0);
}

TEST(EntryDialogsTest, MenuListPicksByDoubleClick)
{
    TempProfile profile;
    CMenuListDlg dialog;
    dialog.names = {QStringLiteral("List A"), QStringLiteral("List B"), QStringLiteral("List C")};
    // selection works both ways: it names the row marked at the start and later holds the row that
    // was picked.
    dialog.selection = 1;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Copy to another list"));
    EXPECT_EQ(dialog.listBox()->currentRow(), 1);
    dialog.listBox()->setCurrentRow(2);
    // Emitting the signal stands for the double click and needs no mouse position.
    Q_EMIT dialog.listBox()->itemDoubleClicked(dialog.listBox()->item(2));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selection, 2);
}

// The rectangle is centred, at most 990 wide and 800 high, and keeps 20 pixels free above and
// below. For 1920 by 1080 this gives x = (1920 - 990) / 2 = 465 and y = (1080 - 800) / 2 = 140.
// For 900 by 820 the full width fits, and the height is 820 - 40 = 780.
TEST(EntryDialogsTest, DefaultWindowRectTable)
{
    const struct
    {
        QSize screen;
        QRect rect;
    } cases[] = {
        {{800, 600}, QRect(QPoint(0, 20), QSize(800, 560))},
        {{1920, 1080}, QRect(QPoint(465, 140), QSize(990, 800))},
        {{900, 820}, QRect(QPoint(0, 20), QSize(900, 780))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDefaultWindowRect(c.screen), c.rect) << c.screen.width();
}

} // namespace
