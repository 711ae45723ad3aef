/*
 * Checks the tab view and three small text widgets from the outside, by driving them as an owner
 * would and reading back their state. For the tab view, OnCreate() leads to CreateTabs(), which
 * hands over to a function supplied by the test, and that function adds the pages through
 * AddView(). Pages and view both report into one shared log, so a test can check which
 * notifications came and in what order. The log outlives a single test and has to be cleared
 * before it is used.
 */
#include "uikit/CMultiTabView.h"
#include "uikit/CReadOnlyEdit.h"
#include "uikit/CReadOnlyEditView.h"
#include "uikit/CTransparentStatic2.h"
#include "uikit/DocumentView.h"
#include "uikit/list/ListFrameServices.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QStringList g_log;

class LoggingPage final : public QLabel, public DocumentView
{
public:
    LoggingPage(const QString& name, QWidget* parent) : QLabel(name, parent) {}
    void OnInitialUpdate() override { g_log << QStringLiteral("init:") + text(); }
};

/// A tab view whose pages are made by the test.
class TestTabView final : public CMultiTabView
{
public:
    // Has to be set before OnCreate(), which is what leads to CreateTabs(). Left empty, it gives a
    // view without tabs.
    std::function<void(TestTabView&)> tabs;
    using CMultiTabView::AddView;

protected:
    int CreateTabs() override
    {
        if (tabs)
            tabs(*this);
        return 0;
    }
    void OnTabChanged(int index) override { g_log << QStringLiteral("tab:%1").arg(index); }
};

QWidget* page(const char* name, QWidget* parent)
{
    return new LoggingPage(QString::fromLatin1(name), parent);
}

} // namespace

TEST(CMultiTabView, WithoutTabsTheEmptyTabControlFillsTheView)
{
    g_log.clear();
    TestTabView view;
    view.OnCreate();
    view.resize(300, 200);
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(view.tabControl()->count(), 0);
    EXPECT_EQ(view.tabControl()->geometry(), view.rect());
    // The second size shows that the tab control follows later resizes and is not just fitted once
    // at creation.
    view.resize(420, 260);
    QApplication::processEvents();
    EXPECT_EQ(view.tabControl()->geometry(), view.rect());
    EXPECT_TRUE(g_log.isEmpty());
}

TEST(CMultiTabView, PagesThatCannotBeMadeAddNoTab)
{
    g_log.clear();
    TestTabView view;
    view.tabs = [](TestTabView& self) {
        self.CreateImageList();
        EXPECT_NE(self.AddView([](QWidget* p) { return page("first", p); }, QStringLiteral("A"),
                               CMultiTabView::kPageImage),
                  nullptr);
        // A factory that returns null and one that throws end the same way: AddView() gives back
        // null, the exception does not reach the caller, and the next AddView() still works.
        EXPECT_EQ(
            self.AddView([](QWidget*) -> QWidget* { return nullptr; }, QStringLiteral("B"), 0),
            nullptr);
        EXPECT_EQ(self.AddView([](QWidget*) -> QWidget* { throw std::runtime_error("no"); },
                               QStringLiteral("C"), 0),
                  nullptr);
        EXPECT_NE(self.AddView([](QWidget* p) { return page("second", p); }, QStringLiteral("D"),
                               CMultiTabView::kMagnifierImage),
                  nullptr);
    };
    view.OnCreate();
    ASSERT_EQ(view.tabControl()->count(), 2);
    EXPECT_EQ(view.tabControl()->tabText(1), QStringLiteral("D"));
    // "D" is the fourth attempt but the second page made, so its ID is kFirstPageId + 1. Failed
    // attempts use up no ID.
    EXPECT_EQ(view.tabControl()->widget(1)->property("controlId").toInt(),
              CMultiTabView::kFirstPageId + 1);
    EXPECT_FALSE(view.tabControl()->tabIcon(0).isNull());
    // Adding pages selects the first one without reporting a change.
    EXPECT_TRUE(g_log.isEmpty());

    // The call is passed on to the pages in tab order, including the one that is not the current
    // tab.
    view.OnInitialUpdate();
    EXPECT_EQ(g_log, QStringList({QStringLiteral("init:first"), QStringLiteral("init:second")}));
    g_log.clear();
    view.tabControl()->setCurrentIndex(1);
    EXPECT_EQ(g_log, QStringList{QStringLiteral("tab:1")});
}

TEST(CMultiTabView, WithoutAMainWindowTheTabsKeepTheirLook)
{
    // install() returns the services that were in place before. They are put back at the end
    // because the setting is shared and would otherwise leak into later tests.
    ListFrameServices* before = ListFrameServices::install(nullptr);
    TestTabView view;
    view.OnCreate();
    EXPECT_EQ(view.appearance(), -1);
    EXPECT_EQ(view.colorSet(), -1);
    ListFrameServices::install(before);
}

TEST(CReadOnlyEditView, TypingChangesNothingAndCopyingWorks)
{
    CReadOnlyEditView view;
    view.setPlainText(QStringLiteral("Domain Name: EXAMPLE.COM"));
    view.show();
    view.setFocus();
    QTest::keyClicks(&view, QStringLiteral("xyz"));
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_EQ(view.toPlainText(), QStringLiteral("Domain Name: EXAMPLE.COM"));
    view.selectAll();
    view.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Domain Name: EXAMPLE.COM"));
    EXPECT_EQ(view.backgroundColour(), QColor(245, 255, 255));
    EXPECT_EQ(view.font().family(), QStringLiteral("Verdana"));
}

TEST(CReadOnlyEdit, ShowsTheOwnersColoursAndTakesNoTyping)
{
    CReadOnlyEdit edit;
    // Colours are packed with red in the lowest byte: 0x0000FF is pure red, and 0xEBEBFF splits
    // into blue 235, green 235 and red 255.
    edit.SetColors(0, 0xFFFFFF);
    EXPECT_EQ(edit.textColour(), QColor(Qt::black));
    EXPECT_EQ(edit.backgroundColour(), QColor(Qt::white));
    edit.SetColors(0x0000FF, 0xEBEBFF);
    EXPECT_EQ(edit.textColour(), QColor(255, 0, 0));
    EXPECT_EQ(edit.backgroundColour(), QColor(255, 235, 235));
    edit.setPlainText(QStringLiteral("reply"));
    QTest::keyClicks(&edit, QStringLiteral("x"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("reply"));
}

TEST(CTransparentStatic2, ShowsItsTextPlainInBlackWithoutBackground)
{
    QWidget parent;
    auto* caption = new CTransparentStatic2(&parent);
    // The tags are there on purpose: with automatic format detection a QLabel would render them as
    // bold instead of showing them literally.
    caption->setText(QStringLiteral("<b>Version</b>"));
    EXPECT_EQ(caption->textFormat(), Qt::PlainText);
    EXPECT_FALSE(caption->autoFillBackground());
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(Qt::black));
}
