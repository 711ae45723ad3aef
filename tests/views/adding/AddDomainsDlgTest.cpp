/*
 * Checks the list of top-level domains with its tick boxes, and the dialog that joins the ticked
 * ones to bare names. The list text and the ticks are stored apart: the text under one company
 * profile value and in a file, the ticks as one number for each name in the "TLDs" section. Tests
 * therefore set ticks in the profile before filling the list, and read the profile again after the
 * list or dialog has saved.
 */
#include "ViewsTestSupport.h"

#include "lookup/TldListFile.h"
#include "platform/RegistryProfile.h"
#include "uikit/CMultiRowEntryDlg.h"
#include "views/adding/CAddDomainsDlg.h"
#include "views/adding/CTLDCheckListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>

namespace {

// Profile section of the ticks; the value name is the TLD itself, 1 for ticked and 0 for not.
const QString kTlds = QStringLiteral("TLDs");

QString storedTldList()
{
    return ReadCompanyProfileString(QStringLiteral("User Append"), QStringLiteral("TLD List"));
}

using TldCheckListTest = ViewsTest;

TEST_F(TldCheckListTest, FirstUseShowsBuiltInListUnticked)
{
    CTLDCheckListBox list;
    // All 48 built-in entries are loaded, as neither a stored list nor a file exists yet; only the
    // first ten are compared below.
    EXPECT_EQ(list.FillTldList(), 48);
    const QStringList start{QStringLiteral("com"),   QStringLiteral("net"),  QStringLiteral("org"),
                            QStringLiteral("biz"),   QStringLiteral("info"), QStringLiteral("aero"),
                            QStringLiteral("asia"),  QStringLiteral("be"),   QStringLiteral("ca"),
                            QStringLiteral("camera")};
    EXPECT_EQ(list.itemTexts().mid(0, 10), start);
    EXPECT_TRUE(list.checkedTexts().isEmpty());
}

TEST_F(TldCheckListTest, SourcesInOrderKeyThenFileThenBuiltIn)
{
    // No list is stored yet, so the file is used. Its entries are put in lower case and reordered:
    // org comes ahead of abc and xyz.
    ASSERT_TRUE(WriteTldListFile(QStringLiteral("xyz\r\nORG;abc")));
    QStringList fromFile;
    CTLDCheckListBox::LoadTldList(fromFile);
    EXPECT_EQ(fromFile,
              (QStringList{QStringLiteral("org"), QStringLiteral("abc"), QStringLiteral("xyz")}));

    // Returns 4 because the repeated net is counted. The text is saved to both places with only
    // its outer spaces removed; lower case and the removal of repeats come on loading, which gives
    // three.
    EXPECT_EQ(CTLDCheckListBox::SaveTldList(QStringLiteral("  COM net, foo net  ")), 4);
    EXPECT_EQ(storedTldList(), QStringLiteral("COM net, foo net"));
    QString fileText;
    ASSERT_TRUE(ReadTldListFile(fileText));
    EXPECT_EQ(fileText.trimmed(), QStringLiteral("COM net, foo net"));
    QStringList fromKey;
    CTLDCheckListBox::LoadTldList(fromKey);
    EXPECT_EQ(fromKey,
              (QStringList{QStringLiteral("com"), QStringLiteral("net"), QStringLiteral("foo")}));
}

TEST_F(TldCheckListTest, TicksLiveUnderTldNames)
{
    WriteProfileInt(kTlds, QStringLiteral("org"), 1);
    CTLDCheckListBox list;
    list.FillTldList();
    EXPECT_EQ(list.checkedTexts(), QStringList{QStringLiteral("org")});
    list.item(0)->setCheckState(Qt::Checked); // com
    QStringList checked{QStringLiteral("kept")};
    // The ticked names are added behind what the caller's list already holds, and the result is
    // the size of the whole list: kept, com and org make 3. The call also stores the ticks, com as
    // 1 and net as 0.
    EXPECT_EQ(list.GetCheckedTlds(checked), 3);
    EXPECT_EQ(checked,
              (QStringList{QStringLiteral("kept"), QStringLiteral("com"), QStringLiteral("org")}));
    EXPECT_EQ(GetProfileInt(kTlds, QStringLiteral("com"), -1), 1);
    EXPECT_EQ(GetProfileInt(kTlds, QStringLiteral("net"), -1), 0);
}

TEST_F(TldCheckListTest, EditListSavesOnlyRealChanges)
{
    WriteProfileInt(kTlds, QStringLiteral("net"), 1);
    CTLDCheckListBox list;
    list.FillTldList();

    AnswerNextModal<CMultiRowEntryDlg>([](CMultiRowEntryDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit TLD List"));
        EXPECT_TRUE(dialog.positionCombo()->isHidden());
        dialog.textBox()->setPlainText(dialog.textBox()->toPlainText().toUpper());
        dialog.OnOK();
    });
    list.EditTldList();
    EXPECT_TRUE(storedTldList().isEmpty()) << "a change of letter case alone is not saved";

    AnswerNextModal<CMultiRowEntryDlg>([](CMultiRowEntryDlg& dialog) {
        dialog.textBox()->setPlainText(QStringLiteral("COM net, foo"));
        dialog.OnOK();
    });
    list.EditTldList();
    EXPECT_EQ(storedTldList(), QStringLiteral("COM net, foo"));
    EXPECT_EQ(list.itemTexts(),
              (QStringList{QStringLiteral("com"), QStringLiteral("net"), QStringLiteral("foo")}));
    // The list was refilled, and the tick comes back because it is stored by name, not by
    // position.
    EXPECT_EQ(list.checkedTexts(), QStringList{QStringLiteral("net")}) << "ticks survive by name";
}

TEST_F(TldCheckListTest, ExpandWithCheckedTlds)
{
    WriteProfileInt(kTlds, QStringLiteral("com"), 1);
    WriteProfileInt(kTlds, QStringLiteral("org"), 1);
    CTLDCheckListBox list;
    list.FillTldList();
    const QStringList names{QStringLiteral("web"), QStringLiteral(".net"), QStringLiteral("a.b"),
                            QString(), QStringLiteral("Sh op!")};
    QStringList all;
    // Names with a dot come first and unchanged, then each bare name with every ticked TLD. ".net"
    // gives nothing, so three names end as a.b, web.com and web.org.
    EXPECT_EQ(list.ExpandWithCheckedTlds(3, names.mid(0, 3), 0, all), 3);
    EXPECT_EQ(all, (QStringList{QStringLiteral("a.b"), QStringLiteral("web.com"),
                                QStringLiteral("web.org")}));

    QStringList part{QStringLiteral("a.b")};
    // The first name, web, is not reached with these arguments. a.b is already in the list and is
    // not repeated, the empty name is passed over, and "Sh op!" becomes shop before com and org
    // are joined to it.
    list.ExpandWithCheckedTlds(3, names, 99, part);
    EXPECT_EQ(part, (QStringList{QStringLiteral("a.b"), QStringLiteral("shop.com"),
                                 QStringLiteral("shop.org")}));
}

using AddDomainsDlgTest = ViewsTest;

TEST_F(AddDomainsDlgTest, BareNamesNeedATickedTld)
{
    // No TLD is ticked in any case. Only bare names alone hold the dialog open: one name with a
    // dot is enough to close it, and so is an empty box.
    const struct
    {
        const char16_t* names;
        bool closes;
    } cases[] = {
        {u"example", false},
        {u"example\nsample.org", true},
        {u"", true},
    };
    for (const auto& c : cases) {
        ui.prompter.messages.clear();
        CAddDomainsDlg dialog;
        // The dialog is never run modally here, so its set-up and OK handlers are called by hand.
        dialog.OnInitDialog();
        dialog.namesEdit()->setPlainText(QString::fromUtf16(c.names));
        dialog.idnBox()->setChecked(false);
        dialog.OnOK();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.closes);
        EXPECT_EQ(ui.prompter.messages.size(), c.closes ? 0U : 1U);
        if (!c.closes) {
            EXPECT_EQ(ui.prompter.messages[0].text,
                      QStringLiteral("Please select some TLDs in the check list."));
        }
        // Holds after the first case too, where OK was refused, so the box is stored even when the
        // dialog stays open.
        EXPECT_EQ(
            GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Enable IDN Support"), -1), 0);
    }
}

TEST_F(AddDomainsDlgTest, CheckAllTicksEveryTldAndOkStoresThem)
{
    CAddDomainsDlg dialog;
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.idnBox()->isChecked());
    // A click sends the clicked signal as a user's would; setChecked would not.
    dialog.checkAllBox()->click();
    dialog.namesEdit()->setPlainText(QStringLiteral("web"));
    dialog.OnOK();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.tlds.size(), 48);
    EXPECT_EQ(dialog.names, QStringLiteral("web"));
    // The default of 0 makes a TLD that was never stored fail the check.
    for (const QString& tld : dialog.tlds)
        EXPECT_EQ(GetProfileInt(kTlds, tld, 0), 1) << tld.toStdString();
}

} // namespace
