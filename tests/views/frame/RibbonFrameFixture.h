#pragma once

#include "MainFrameFixture.h"

#include "shell/SkinManager.h"

#include <QCoreApplication>

/// The main window with the ribbon, switched on by its command and shown,
/// in the look the settings ask for; the desktop's look again afterwards.
class RibbonFrameFixture : public MainFrameFixture
{
protected:
    RibbonFrameFixture()
    {
        toggleRibbon();
        frame->show();
        settle();
    }
    ~RibbonFrameFixture() override
    {
        SkinManager::LoadSkin(QString(), SkinManager::kSystemDefault, nullptr);
    }
    /// Runs what the layout posted: each level of it posts to the next.
    static void settle()
    {
        for (int round = 0; round < 6; ++round)
            QCoreApplication::processEvents();
    }
    /// A scheme of the built-in style file.
    void useScheme(const QString& scheme)
    {
        QString styleFile;
        QString current;
        SkinManager::GetSkinSettings(styleFile, current);
        ASSERT_TRUE(SkinManager::LoadSkin(styleFile, scheme, frame));
        settle();
    }
    void useWidth(int width)
    {
        frame->resize(width, frame->height());
        settle();
    }
};
