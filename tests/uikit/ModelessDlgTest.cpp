/*
 * Checks tool windows that are created on first use, hidden instead of closed and found by name in
 * a registry. CountingDlg plays the tool: Show leads to its CreateModeless, which calls
 * CreateAndShow, and its InitContent fills the window, while two counters tell how often each step
 * ran. The registry holds plain pointers, and the windows belong to the tests.
 */
#include "uikit/CModelessDlg.h"
#include "uikit/CModelessWindowRegistry.h"

#include "support/TempProfile.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

/// A tool window that counts how often it was filled.
class CountingDlg final : public CModelessDlg
{
public:
    explicit CountingDlg(bool withStatusLine) : m_withStatusLine(withStatusLine)
    {
        setWindowTitle(QStringLiteral("Counting Tool"));
    }
    bool CreateModeless(QWidget* owner, bool show, int) override
    {
        ++creations;
        return CreateAndShow(owner, show);
    }
    bool InitContent() override
    {
        ++fills;
        // The status line is part of the content, so it does not exist before the window is
        // created.
        if (m_withStatusLine)
            CreateStatusLine();
        return true;
    }
    int creations = 0;
    int fills = 0;

private:
    bool m_withStatusLine;
};

// Members are built in this order and destroyed in reverse, so the profile and the owner are there
// before the registry and outlive it.
class ModelessDlgTest : public ::testing::Test
{
protected:
    TempProfile profile;
    QWidget owner;
    CModelessWindowRegistry registry{&owner};
};

} // namespace

TEST_F(ModelessDlgTest, WindowIsCreatedOnceByNameAndHiddenInsteadOfClosed)
{
    // A local object although it gets owner as its parent. It is destroyed before the fixture's
    // owner and then leaves the parent's child list; in the other order owner would delete an
    // object on the stack.
    CountingDlg tool(false);
    ASSERT_TRUE(registry.Add(QStringLiteral("Counting Tool"), &tool));
    // Add just enters the name; the first Show creates the window.
    EXPECT_FALSE(tool.isCreated());

    ASSERT_TRUE(registry.Show(QStringLiteral("counting tool")));
    EXPECT_TRUE(tool.isVisible());
    EXPECT_EQ(tool.parentWidget(), &owner);
    ASSERT_TRUE(registry.Show(QStringLiteral("Counting Tool")));
    EXPECT_EQ(tool.creations, 1);
    EXPECT_EQ(tool.fills, 1);

    tool.close(); // the title bar's close box
    EXPECT_FALSE(tool.isVisible());
    // Closing must keep the window, so that the next Show needs no second creation or fill.
    EXPECT_TRUE(tool.isCreated());
    tool.show();
    tool.reject(); // Escape and Close
    EXPECT_FALSE(tool.isVisible());

    ASSERT_TRUE(registry.Show(QStringLiteral("Counting Tool")));
    EXPECT_TRUE(tool.isVisible());
    EXPECT_EQ(tool.creations, 1);
    EXPECT_TRUE(registry.Hide(QStringLiteral("Counting Tool")));
    EXPECT_FALSE(tool.isVisible());
}

TEST_F(ModelessDlgTest, NamesAreUniqueWithoutRegardToCaseAndUnknownNamesAreRefused)
{
    CountingDlg first(false);
    CountingDlg second(false);
    EXPECT_TRUE(registry.Add(QStringLiteral("Product News"), &first));
    EXPECT_FALSE(registry.Add(QStringLiteral("PRODUCT NEWS"), &second));
    EXPECT_EQ(registry.window(QStringLiteral("product news")), &first);
    EXPECT_EQ(registry.Find(QStringLiteral("Other")), -1);
    EXPECT_FALSE(registry.Show(QStringLiteral("Other")));
    EXPECT_FALSE(registry.Hide(QStringLiteral("Other")));
    // A name may be entered without a window, but there is nothing to show for it.
    EXPECT_TRUE(registry.Add(QStringLiteral("Empty"), nullptr));
    EXPECT_FALSE(registry.Show(QStringLiteral("Empty")));
    // Hiding a window that was never created creates nothing.
    EXPECT_TRUE(registry.Hide(QStringLiteral("Product News")));
    EXPECT_FALSE(first.isCreated());
}

TEST_F(ModelessDlgTest, MinimisingHidesAndTheWindowComesBackAtItsSavedPlace)
{
    {
        CountingDlg tool(false);
        registry.Add(QStringLiteral("Counting Tool"), &tool);
        registry.Show(QStringLiteral("Counting Tool"));
        tool.resize(420, 310);
        tool.setWindowState(Qt::WindowMinimized);
        // Hiding follows from events after the state change. The second round handles what the
        // first one may have posted.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_FALSE(tool.isVisible());
    }
    // The first window is gone by now, so the new one can get its size only from the profile,
    // which the fixture keeps for the whole test.
    CModelessWindowRegistry again(&owner);
    CountingDlg tool(false);
    again.Add(QStringLiteral("Counting Tool"), &tool);
    again.Show(QStringLiteral("Counting Tool"));
    EXPECT_EQ(tool.size(), QSize(420, 310));
    EXPECT_FALSE(tool.windowState() & Qt::WindowMinimized);
}

TEST_F(ModelessDlgTest, StatusTextNeedsAStatusLine)
{
    CountingDlg bare(false);
    // Called directly, without the registry. CountingDlg ignores the last argument.
    bare.CreateModeless(&owner, false, 1);
    bare.SetStatusText(QStringLiteral("ignored")); // no status line: no effect
    EXPECT_EQ(bare.statusLine(), nullptr);

    CountingDlg withLine(true);
    withLine.CreateModeless(&owner, true, 1);
    // The size changes after creation, so the status line has to follow the window's lower edge.
    withLine.resize(300, 200);
    withLine.SetStatusText(QStringLiteral("Ready"));
    ASSERT_NE(withLine.statusLine(), nullptr);
    EXPECT_EQ(withLine.statusLine()->text(), QStringLiteral("Ready"));
    const QRect line = withLine.statusLine()->geometry();
    EXPECT_EQ(line.left(), 12);
    EXPECT_EQ(line.height(), 18);
    // QRect::bottom() is one less than the height when the top is 0. In a window 200 high it is
    // 199, so the line starts at 177 and, being 18 high, ends at 194.
    EXPECT_EQ(line.top(), withLine.rect().bottom() - 22);
}
