/*
 * Tests the property grid through its own calls and through simulated keys and clicks: when a
 * value is reported, how each editor commits, and how dates, passwords and markup are shown.
 * RecordingHandler turns hook calls into short strings such as "value:Name=ab", so that tests can
 * compare the content and order of notices. The fixture shows a grid with one category of three
 * items and then empties the log. Tests of editing open an editor with openEditor(), act on its
 * inner widget and usually run the pending events before they read the result. The last two tests
 * need no grid and check the routing of notices and the markup conversion alone.
 */
#include "uikit/propertygrid/CXTPPropertyGridEx.h"
#include "uikit/propertygrid/MarkupText.h"
#include "uikit/propertygrid/PropertyGridBoolItem.h"
#include "uikit/propertygrid/PropertyGridButtonEditor.h"
#include "uikit/propertygrid/PropertyGridCategory.h"
#include "uikit/propertygrid/PropertyGridChoiceEditor.h"
#include "uikit/propertygrid/PropertyGridColorItem.h"
#include "uikit/propertygrid/PropertyGridDateItem.h"
#include "uikit/propertygrid/PropertyGridEnumItem.h"
#include "uikit/propertygrid/PropertyGridInplaceButton.h"
#include "uikit/propertygrid/PropertyGridInplaceEdit.h"
#include "uikit/propertygrid/PropertyGridNumberEditor.h"
#include "uikit/propertygrid/PropertyGridNumberItem.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

/// Records what reaches the owner's hooks.
class RecordingHandler final : public PropertyGridHandler
{
public:
    // One entry per hook call in order of arrival, with the kind before the colon; a sort notice
    // is the bare word "sort".
    QStringList calls;
    // Returned from the button hook; a test sets it to 1 to claim the press for the owner.
    int buttonResult = 0;
    // Runs inside the value hook when set, which lets a test act on the grid in the middle of a
    // notice.
    std::function<void(PropertyGridItem*)> onValue;

protected:
    int OnGridInplaceButtonDown(PropertyGridInplaceButton* button) override
    {
        calls << QStringLiteral("button:") + button->item()->caption();
        return buttonResult;
    }
    void OnGridSortOrderChanged() override { calls << QStringLiteral("sort"); }
    void OnGridValueChanged(PropertyGridItem* item) override
    {
        // The entry is written before the callback runs, because the callback may remove the item
        // whose caption and value are read here.
        calls << QStringLiteral("value:") + item->caption() + QLatin1Char('=') + item->value();
        if (onValue)
            onValue(item);
    }
    void OnGridSelectionChanged(PropertyGridItem* item) override
    {
        calls << QStringLiteral("select:") + item->caption();
    }
    void OnGridEditChanged(PropertyGridInplaceEdit* edit) override
    {
        calls << QStringLiteral("edit:") + edit->text();
    }
};

class PropertyGridTest : public ::testing::Test
{
protected:
    PropertyGridTest()
    {
        grid.setNotifyTarget(&handler);
        grid.resize(500, 400);
        // The grid has to be visible: openEditor() accepts only visible editors, and
        // clickCheckBox() needs real cell rectangles.
        grid.show();
        group = grid.AddCategory(QStringLiteral("Group"), QStringLiteral("About the group"));
        // AddChildItem() hands the new item back, so it can be created and kept in one step.
        text = group->AddChildItem(new PropertyGridItem(
            QStringLiteral("Name"), QStringLiteral("old"), QStringLiteral("The name.")));
        number = group->AddChildItem(new PropertyGridNumberItem(QStringLiteral("Count"), 3));
        check = group->AddChildItem(new PropertyGridBoolItem(QStringLiteral("On"), false));
        // Children of a collapsed category have no rectangle on screen and could not be clicked.
        group->expand();
        // The handler was attached before the items were added, so notices from the setup are
        // dropped here.
        handler.calls.clear();
    }

    // Opens the item's editor and returns it, or null when no visible editor of that type belongs
    // to the item. Callers must check for null, because the expectation inside does not stop the
    // test.
    template <class Editor> Editor* openEditor(PropertyGridItem* item)
    {
        EXPECT_TRUE(grid.EditItem(item));
        QApplication::processEvents();
        // Closed editors linger hidden until their deferred deletion.
        for (Editor* editor : grid.tree()->viewport()->findChildren<Editor*>())
            if (editor->isVisible() && editor->item() == item)
                return editor;
        return nullptr;
    }

    // Clicks the check box in the item's value cell. The item must sit directly below a top-level
    // category, since the index is built from exactly these two levels.
    void clickCheckBox(PropertyGridItem* item)
    {
        QTreeWidget* tree = grid.tree();
        const QModelIndex index =
            tree->model()->index(tree->indexOfTopLevelItem(item->parent()), 0, QModelIndex());
        // Column 1 holds the value and the check box, column 0 the caption.
        const QModelIndex cell = tree->model()->index(item->parent()->indexOfChild(item), 1, index);
        QStyleOptionViewItem option;
        option.initFrom(tree);
        option.rect = tree->visualRect(cell);
        // Without this flag the style reserves no room for a check box, and the rectangle asked
        // for below would be of no use.
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        // Asking the style where the box lies keeps the click on target whatever style the tests
        // run with.
        const QRect box =
            tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
    }

    CXTPPropertyGridEx grid;
    RecordingHandler handler;
    // These point to items that live in the grid. A test that calls ResetContent() must not use
    // them afterwards.
    PropertyGridCategory* group = nullptr;
    PropertyGridItem* text = nullptr;
    PropertyGridNumberItem* number = nullptr;
    PropertyGridBoolItem* check = nullptr;
};

} // namespace

TEST_F(PropertyGridTest, ValuesSetFromCodeAreNeverReported)
{
    text->setValue(QStringLiteral("new"));
    number->setNumber(9);
    check->setBool(true);
    auto* colour = group->AddChildItem(new PropertyGridColorItem(QStringLiteral("Colour"), 0));
    // The lowest byte is red, so 0x0000FF reads back as "255; 0; 0".
    colour->setColor(0x0000FF);
    EXPECT_TRUE(handler.calls.isEmpty()) << handler.calls.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(text->value(), QStringLiteral("new"));
    EXPECT_EQ(number->value(), QStringLiteral("9"));
    EXPECT_EQ(check->value(), QStringLiteral("True"));
    EXPECT_EQ(check->checkState(1), Qt::Checked);
    EXPECT_EQ(colour->value(), QStringLiteral("255; 0; 0"));
}

TEST_F(PropertyGridTest, TypedTextIsReportedOnlyWhenCommitted)
{
    auto* edit = openEditor<PropertyGridInplaceEdit>(text);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->item(), text);
    // Opening the editor may leave notices of its own; clearing them allows the exact comparison
    // below.
    handler.calls.clear();
    QTest::keyClicks(edit->lineEdit(), QStringLiteral("ab"));
    // Each key sends the whole text so far. The first entry is "a" and not "olda", so typing
    // replaces the old value.
    EXPECT_EQ(handler.calls, QStringList({QStringLiteral("edit:a"), QStringLiteral("edit:ab")}));
    // The edit notices alone leave the item untouched until Return is pressed.
    EXPECT_EQ(text->value(), QStringLiteral("old"));
    QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(handler.calls.last(), QStringLiteral("value:Name=ab"));
    EXPECT_EQ(text->value(), QStringLiteral("ab"));
}

TEST_F(PropertyGridTest, EscapeAndUnchangedCommitsReportNothing)
{
    auto* edit = openEditor<PropertyGridInplaceEdit>(text);
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit->lineEdit(), QStringLiteral("zz"));
    QTest::keyClick(edit->lineEdit(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(text->value(), QStringLiteral("old"));

    // Escape ended the first editor, so a second one is opened to commit the unchanged text.
    edit = openEditor<PropertyGridInplaceEdit>(text);
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    // Selection and edit notices are allowed here; only a value notice would be wrong.
    for (const QString& call : handler.calls)
        EXPECT_FALSE(call.startsWith(QLatin1String("value:"))) << call.toStdString();
}

TEST_F(PropertyGridTest, ReadOnlyItemsHaveNoEditorAndNoCheckBoxClick)
{
    text->setReadOnly(true);
    check->setReadOnly(true);
    EXPECT_FALSE(grid.EditItem(text));
    // The click lands on the box as in the writable case, so only the read-only state can keep the
    // value at false.
    clickCheckBox(check);
    EXPECT_FALSE(check->boolValue());
    EXPECT_FALSE(handler.calls.contains(QStringLiteral("value:On=True")));
}

TEST_F(PropertyGridTest, ClickingTheCheckBoxCommitsAtOnce)
{
    clickCheckBox(check);
    EXPECT_TRUE(check->boolValue());
    // Counting the entries, rather than looking at the last one, also catches a click that is
    // reported twice.
    EXPECT_EQ(handler.calls.count(QStringLiteral("value:On=True")), 1);
    clickCheckBox(check);
    EXPECT_FALSE(check->boolValue());
    EXPECT_EQ(handler.calls.last(), QStringLiteral("value:On=False"));
}

TEST_F(PropertyGridTest, PasswordTextIsNeverShown)
{
    auto* secret = group->AddChildItem(
        new PropertyGridItem(QStringLiteral("API Key"), QStringLiteral("s3cret")));
    secret->setPassword(true);
    // The mask has one star per character: six for "s3cret", and five once the value is "other".
    EXPECT_EQ(secret->text(1), QStringLiteral("******"));
    EXPECT_EQ(secret->value(), QStringLiteral("s3cret"));
    auto* edit = openEditor<PropertyGridInplaceEdit>(secret);
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(edit->lineEdit(), nullptr);
    EXPECT_EQ(edit->lineEdit()->echoMode(), QLineEdit::Password);
    edit->lineEdit()->setText(QStringLiteral("other"));
    QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(secret->text(1), QStringLiteral("*****"));
    // Only the display is masked; value() and the notice to the owner carry the real text.
    EXPECT_EQ(handler.calls.last(), QStringLiteral("value:API Key=other"));
}

TEST_F(PropertyGridTest, MultiLineItemsKeepTheirLines)
{
    auto* tokens = group->AddChildItem(new PropertyGridItem(QStringLiteral("Expiry Date Token")));
    tokens->setMultiLine(3);
    // Rows may now differ in height, which the comparison at the end of the test depends on.
    grid.SetVariableItemsHeight(true);
    auto* edit = openEditor<PropertyGridInplaceEdit>(tokens);
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(edit->textEdit(), nullptr);
    QTest::keyClicks(edit->textEdit(), QStringLiteral("Expires:"));
    // In a multi-line editor Return starts a new line and does not commit, so the value is still
    // empty two steps later.
    QTest::keyClick(edit->textEdit(), Qt::Key_Return);
    QTest::keyClicks(edit->textEdit(), QStringLiteral("Expiry Date:"));
    EXPECT_EQ(tokens->value(), QString());
    // Selecting another item is what commits the text here.
    grid.SetSelectedItem(text);
    QApplication::processEvents();
    EXPECT_EQ(tokens->value(), QStringLiteral("Expires:\nExpiry Date:"));
    EXPECT_GT(grid.tree()->visualItemRect(tokens).height(),
              grid.tree()->visualItemRect(text).height() * 2);
}

TEST_F(PropertyGridTest, NumberRangeHoldsForCodeSliderAndSpinBox)
{
    // The range also applies to the value already there: the initial 3 is raised to 5. In the same
    // way 200000 is lowered to 129600 below.
    number->setRange(5, 129600);
    EXPECT_EQ(number->number(), 5);
    number->setNumber(200000);
    EXPECT_EQ(number->number(), 129600);
    number->setNumber(1440);
    auto* editor = openEditor<PropertyGridNumberEditor>(number);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->slider(), nullptr);
    EXPECT_EQ(editor->spinBox()->minimum(), 5);
    EXPECT_EQ(editor->spinBox()->maximum(), 129600);
    // Moving the slider is only a preview, so the item stays at 1440 until the release.
    editor->slider()->setValue(43200);
    EXPECT_EQ(number->number(), 1440);
    // setValue() does not count as a release, so the signal is sent by hand.
    Q_EMIT editor->slider()->sliderReleased();
    EXPECT_EQ(number->number(), 43200);
    EXPECT_EQ(handler.calls.last(), QStringLiteral("value:Count=43200"));
}

TEST_F(PropertyGridTest, ChoiceItemCommitsThePickedEntry)
{
    auto* format = group->AddChildItem(new PropertyGridEnumItem(QStringLiteral("Date Format")));
    format->addConstraint(QStringLiteral("Auto"), 1);
    format->addConstraint(QStringLiteral("mmdd"), 2);
    format->addConstraint(QStringLiteral("ddmm"), 3);
    // With nothing chosen yet, the entry added first is the value.
    EXPECT_EQ(format->value(), QStringLiteral("Auto"));
    EXPECT_TRUE(format->setEnum(3));
    EXPECT_EQ(format->value(), QStringLiteral("ddmm"));
    // An id that was never added is refused.
    EXPECT_FALSE(format->setEnum(7));
    auto* editor = openEditor<PropertyGridChoiceEditor>(format);
    ASSERT_NE(editor, nullptr);
    editor->comboBox()->setCurrentIndex(1);
    // Setting the index from code does not emit activated(), which stands for a user's pick, so
    // the test sends it. Index 1 is the second entry, whose id is 2.
    Q_EMIT editor->comboBox()->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(format->enumValue(), 2);
    EXPECT_EQ(handler.calls.last(), QStringLiteral("value:Date Format=mmdd"));
}

TEST_F(PropertyGridTest, DatesShowInTheirFormatAndNullAsDash)
{
    auto* date = group->AddChildItem(new PropertyGridDateItem(QStringLiteral("Expiry")));
    date->setNullText(QStringLiteral("-"));
    EXPECT_EQ(date->text(1), QStringLiteral("-"));
    // Day 2 and month 3 differ, so exchanging them in the output would show.
    date->setDate(QDateTime(QDate(2025, 3, 2), QTime(10, 0)));
    date->setDateFormat(QStringLiteral("%d/%m/%Y"));
    EXPECT_EQ(date->text(1), QStringLiteral("02/03/2025"));
    date->setDateFormat(QStringLiteral("%m/%d/%Y"));
    EXPECT_EQ(date->text(1), QStringLiteral("03/02/2025"));
    date->setNullDate();
    EXPECT_EQ(date->text(1), QStringLiteral("-"));

    // Pairs of a strftime pattern and the Qt format expected from it. "%B" is not translated: it
    // stays as literal text, and the quotes keep Qt from reading its letter as part of the format.
    // "%%" becomes a single percent sign.
    const std::pair<const char*, const char*> formats[] = {
        {"%d/%m/%Y", "dd/MM/yyyy"},
        {"%Y-%m-%d %H:%M:%S", "yyyy-MM-dd HH:mm:ss"},
        {"%d. %B %Y", "dd'. %B 'yyyy"},
        {"100%% %y", "100% yy"},
    };
    for (const auto& [strftime, qt] : formats)
        EXPECT_EQ(PropertyGridDateItem::QtDateFormat(QString::fromLatin1(strftime)),
                  QString::fromLatin1(qt))
            << strftime;
}

TEST_F(PropertyGridTest, InplaceButtonGoesToTheOwnerFirst)
{
    auto* colour = group->AddChildItem(new PropertyGridColorItem(QStringLiteral("Row Back"), 0));
    auto* editor = openEditor<PropertyGridButtonEditor>(colour);
    ASSERT_NE(editor, nullptr);
    handler.buttonResult = 1; // the owner handles the press: no dialog
    editor->button()->click();
    EXPECT_EQ(handler.calls.last(), QStringLiteral("button:Row Back"));
    // The colour is unchanged because a nonzero answer from the owner ends the press. A modal
    // dialog would hold up the test at the click.
    EXPECT_EQ(colour->color(), 0u);
}

TEST_F(PropertyGridTest, SelectionAndSortOrderReachTheOwner)
{
    grid.ShowHelp(true);
    grid.SetSelectedItem(text);
    EXPECT_EQ(handler.calls.last(), QStringLiteral("select:Name"));
    EXPECT_EQ(grid.helpCaption(), QStringLiteral("Name"));
    EXPECT_EQ(grid.helpDescription(), QStringLiteral("The name."));

    grid.ShowToolBar(true);
    // The test relies on the order of the tool bar: action 0 restores the categorized order,
    // action 1 sorts by name.
    grid.toolBar()->actions().at(1)->trigger();
    EXPECT_EQ(handler.calls.last(), QStringLiteral("sort"));
    EXPECT_EQ(grid.sortOrder(), CXTPPropertyGridEx::SortAlphabetical);
    QStringList order;
    for (int i = 0; i < group->childCount(); ++i)
        order << group->child(i)->text(0);
    EXPECT_EQ(order,
              QStringList({QStringLiteral("Count"), QStringLiteral("Name"), QStringLiteral("On")}));
    grid.toolBar()->actions().at(0)->trigger();
    order.clear();
    for (int i = 0; i < group->childCount(); ++i)
        order << group->child(i)->text(0);
    // The items return to the order in which they were added, so sorting must not lose it.
    EXPECT_EQ(order,
              QStringList({QStringLiteral("Name"), QStringLiteral("Count"), QStringLiteral("On")}));
}

TEST_F(PropertyGridTest, OwnerMayRebuildTheGridWhileAValueIsReported)
{
    // The owner clears the grid while the commit of one of its items is still running. The grid
    // must not touch that item or its editor once the hook returns.
    handler.onValue = [this](PropertyGridItem*) {
        grid.ResetContent();
        PropertyGridCategory* again = grid.AddCategory(QStringLiteral("Group"));
        again->AddChildItem(new PropertyGridItem(QStringLiteral("Name"), QStringLiteral("x")));
    };
    auto* edit = openEditor<PropertyGridInplaceEdit>(text);
    ASSERT_NE(edit, nullptr);
    edit->lineEdit()->setText(QStringLiteral("y"));
    QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
    // Pending events, such as the deferred deletion of the editor, now run against the rebuilt
    // grid.
    QApplication::processEvents();
    ASSERT_NE(grid.FindItem(QStringLiteral("Name")), nullptr);
    // "x" comes from the new item; the typed "y" went to the one that was removed.
    EXPECT_EQ(grid.FindItem(QStringLiteral("Name"))->value(), QStringLiteral("x"));
}

TEST_F(PropertyGridTest, HiddenItemsAndChildItemsKeepTheirState)
{
    auto* parentSwitch =
        group->AddChildItem(new PropertyGridBoolItem(QStringLiteral("Domain Whois")));
    auto* child = new PropertyGridNumberItem(QStringLiteral("Whois Interval (min)"), 1440);
    // The item is hidden before it belongs to a tree, when Qt has no view to hide it in. The wish
    // must be remembered and applied once the item is added.
    child->setHiddenItem(true);
    parentSwitch->AddChildItem(child);
    parentSwitch->expand();
    EXPECT_TRUE(child->isHidden());
    // The search goes below the first level of items and finds hidden ones too.
    EXPECT_EQ(grid.FindItem(QStringLiteral("Whois Interval (min)")), child);
    child->setHiddenItem(false);
    EXPECT_FALSE(child->isHidden());
    EXPECT_EQ(grid.FindItem(QStringLiteral("missing")), nullptr);
}

// Feeds notices straight to the handler, without a grid. Codes 1 to 5 each reach one hook, and 6
// stands for a code without a hook. Apart from the sort notice, a notice that lacks its item, edit
// or button is dropped with result 0.
TEST(PropertyGridHandler, RoutesEachCodeToItsHook)
{
    RecordingHandler handler;
    PropertyGridItem item(QStringLiteral("Item"), QStringLiteral("v"));
    PropertyGridInplaceEdit boundEdit(&item, false, false, nullptr);
    // An editor that belongs to no item: its notice must be dropped even though the edit pointer
    // is set.
    PropertyGridInplaceEdit looseEdit(nullptr, false, false, nullptr);
    PropertyGridInplaceButton button(&item, nullptr);
    // An unusual number shows that the button hook's own result is passed back, while the other
    // codes give 0.
    handler.buttonResult = 7;
    struct Case
    {
        int code;
        PropertyGridNotice notice;
        int result;
        // Null when no hook may be called.
        const char* call;
    };
    // Members of the notice that a case does not name keep their defaults.
    const Case cases[] = {
        {1, {}, 0, "sort"},
        {2, {.item = &item}, 0, "select:Item"},
        {2, {}, 0, nullptr},
        {3, {.item = &item}, 0, "value:Item=v"},
        {3, {}, 0, nullptr},
        {4, {.edit = &boundEdit}, 0, "edit:"},
        {4, {.edit = &looseEdit}, 0, nullptr},
        {5, {.button = &button}, 7, "button:Item"},
        {5, {}, 0, nullptr},
        {6, {.item = &item}, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        handler.calls.clear();
        EXPECT_EQ(handler.OnGridNotify(c.code, c.notice), c.result);
        EXPECT_EQ(handler.calls, c.call ? QStringList{QString::fromLatin1(c.call)} : QStringList());
    }
}

TEST(MarkupText, KeepsFormattingAndEscapesText)
{
    // In turn: a colour name becomes its hex value; escaped characters stay escaped; a foreground
    // that is not a colour is dropped and its text kept; an unknown element vanishes without
    // harming the text after it; and markup that does not parse is shown whole as escaped text.
    const std::pair<const char*, const char*> cases[] = {
        {"<TextBlock><Bold><Run Foreground='Red'>Global Whois</Run></Bold> Interval "
         "(secs)</TextBlock>",
         "<b><span style=\"color:#ff0000\">Global Whois</span></b> Interval (secs)"},
        {"<TextBlock>a &lt;b&gt;<LineBreak/>c</TextBlock>", "a &lt;b&gt;<br>c"},
        {"<TextBlock><Run Foreground='x;background:url(y)'>t</Run></TextBlock>", "t"},
        {"<TextBlock><Image Source='z'/>u</TextBlock>", "u"},
        {"<TextBlock><b>broken", "&lt;TextBlock&gt;&lt;b&gt;broken"},
    };
    for (const auto& [markup, rich] : cases)
        EXPECT_EQ(MarkupToRichText(QString::fromLatin1(markup)), QString::fromLatin1(rich))
            << markup;
    // The plain form of the first case drops the tags and keeps the space between the two runs of
    // text.
    EXPECT_EQ(MarkupToPlainText(QString::fromLatin1(cases[0].first)),
              QStringLiteral("Global Whois Interval (secs)"));
}
