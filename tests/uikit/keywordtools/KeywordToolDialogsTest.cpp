/*
 * Drives the keyword tool dialogs without running them modally: a test calls OnInitDialog(),
 * changes the controls, calls OnOK() and then reads the public fields and the stored settings.
 * OnInitDialog() fills the controls from stored settings and from fields the caller set
 * beforehand, so those fields must be set first. OnOK() copies the controls back into the fields
 * and writes the settings that the next dialog starts from. A temporary profile is declared ahead
 * of the dialogs in each test and so outlives them.
 */
#include "uikit/CPersistentComboBox.h"
#include "uikit/keywordtools/CFindAndReplaceDlg.h"
#include "uikit/keywordtools/CMisspellGenDlg.h"
#include "uikit/keywordtools/CMultiCharEntryDlg.h"
#include "uikit/keywordtools/CNumberSelectDlg.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "platform/RegistryProfile.h"
#include "support/TempProfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kKeywordToolDialogsSettings = QStringLiteral("Settings");

TEST(KeywordToolDialogs, NumberSelectFixedComparisonIsShownAndStored)
{
    TempProfile profile;
    // The stored value differs from the fixed comparison set below, which shows that the fixed one
    // wins and then replaces the stored one on OK.
    WriteProfileInt(kKeywordToolDialogsSettings, QStringLiteral("CompareMode"), 0);
    CNumberSelectDlg dialog;
    // The field is a zero-based index into the list of numbers, so index 1 stands for the number
    // 2.
    EXPECT_EQ(dialog.numberIndex, 1) << "the number 2 by default";
    dialog.fixedComparison = 2;
    dialog.caption = QStringLiteral("Select keywords on word count");
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select keywords on word count"));
    EXPECT_EQ(dialog.comparisonCombo()->currentText(), QStringLiteral("More Than"));
    EXPECT_FALSE(dialog.comparisonCombo()->isEnabled());
    EXPECT_EQ(dialog.numberCombo()->count(), 10);
    dialog.numberCombo()->setCurrentIndex(4);
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(GetProfileInt(kKeywordToolDialogsSettings, QStringLiteral("CompareMode"), -1), 2);
    // The index is stored, not the number displayed. The fallback of -1 cannot be mistaken for a
    // stored index.
    EXPECT_EQ(GetProfileInt(kKeywordToolDialogsSettings, QStringLiteral("Number"), -1), 4);
}

TEST(KeywordToolDialogs, MultiCharPresetsAndCustomText)
{
    TempProfile profile;
    CMultiCharEntryDlg dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.presetCombo()->currentIndex(), 3);
    EXPECT_EQ(dialog.charactersCombo()->currentText().size(), 32) << "special characters";
    EXPECT_EQ(dialog.positionCombo()->currentText(), QStringLiteral("Anywhere"));

    dialog.presetCombo()->setCurrentIndex(4);
    // Called by hand because QComboBox emits activated() only for a choice made by the user, not
    // for setCurrentIndex().
    dialog.OnPresetChanged();
    EXPECT_EQ(dialog.charactersCombo()->currentText(), QStringLiteral(".?!:;-()[]'`/,"));

    // Typing one more character switches to Custom and keeps the text.
    QLineEdit* edit = dialog.charactersCombo()->lineEdit();
    // Moves the cursor to the end without selecting, so the key press appends a character and does
    // not overwrite the text.
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Z);
    EXPECT_EQ(dialog.presetCombo()->currentText(), QStringLiteral("Custom"));
    EXPECT_EQ(dialog.charactersCombo()->currentText(), QStringLiteral(".?!:;-()[]'`/,z"));
    dialog.OnOK();
    EXPECT_EQ(dialog.result, QStringLiteral(".?!:;-()[]'`/,z"));
    // 6 is the index of the "Custom" preset, which the typing selected without any call from the
    // test.
    EXPECT_EQ(GetProfileInt(kKeywordToolDialogsSettings, QStringLiteral("Preselect Char"), -1), 6);
}

TEST(KeywordToolDialogs, MultiCharOnlyTabGivesATabAndNoHistory)
{
    TempProfile profile;
    WriteProfileInt(kKeywordToolDialogsSettings, QStringLiteral("Preselect Char"), 6);
    CMultiCharEntryDlg dialog;
    dialog.fixedPosition = 1;
    dialog.OnInitDialog();
    EXPECT_FALSE(dialog.positionCombo()->isEnabled());
    // With no characters typed, the tab box alone supplies the result. The empty text must not
    // enter the history list, hence the count of 0 after OK.
    dialog.charactersCombo()->setEditText(QString());
    dialog.tabBox()->setChecked(true);
    dialog.OnOK();
    EXPECT_EQ(dialog.result, QStringLiteral("\t"));
    EXPECT_EQ(dialog.position, 1);
    EXPECT_EQ(dialog.charactersCombo()->count(), 0);
    EXPECT_EQ(GetProfileInt(kKeywordToolDialogsSettings, QStringLiteral("Add Tab Char"), -1), 1);
}

TEST(KeywordToolDialogs, FindAndReplaceRemembersBothTexts)
{
    TempProfile profile;
    {
        CFindAndReplaceDlg dialog;
        dialog.OnInitDialog();
        dialog.findCombo()->setEditText(QStringLiteral("car"));
        dialog.replaceCombo()->setEditText(QStringLiteral("auto"));
        dialog.OnOK();
        EXPECT_EQ(dialog.findText, QStringLiteral("car"));
        EXPECT_EQ(GetProfileString(kKeywordToolDialogsSettings, QStringLiteral("Replace With"),
                                   QString()),
                  QStringLiteral("auto"));
    }
    CFindAndReplaceDlg again;
    again.OnInitDialog();
    EXPECT_EQ(again.findCombo()->currentText(), QStringLiteral("car"));
    EXPECT_EQ(again.replaceCombo()->currentText(), QStringLiteral("auto"));
    EXPECT_EQ(again.findCombo()->count(), 1);

    // An empty find text still closes with OK; the caller then does nothing.
    again.findCombo()->setEditText(QString());
    again.OnOK();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_TRUE(again.findText.isEmpty());
}

TEST(KeywordToolDialogs, MisspellKindsAreStored)
{
    TempProfile profile;
    // Only this kind is switched off in the profile. The kinds with nothing stored start out
    // checked, as the duplicate box shows.
    WriteProfileInt(kKeywordToolDialogsSettings, QStringLiteral("Swapped Chars"), 0);
    CMisspellGenDlg dialog;
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.duplicateBox()->isChecked());
    EXPECT_FALSE(dialog.swappedBox()->isChecked());
    dialog.qwertyBox()->setChecked(false);
    dialog.OnOK();
    EXPECT_EQ(dialog.qwertyErrors, 0);
    EXPECT_EQ(GetProfileInt(kKeywordToolDialogsSettings, QStringLiteral("Qwerty Errors"), -1), 0);
    // This box was never touched and had no stored value; OK writes its default of 1 anyway.
    EXPECT_EQ(GetProfileInt(kKeywordToolDialogsSettings, QStringLiteral("Missing Chars"), -1), 1);
}

} // namespace
