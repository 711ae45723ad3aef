/*
 * Builds the application's parts from the shell's defaults, replacing just the frame factory so
 * that a CMainFrame is created.
 */
#include "views/frame/MainFrameComponents.h"

#include "views/frame/CMainFrame.h"

CKestravaApp::Components MainFrameComponents()
{
    CKestravaApp::Components parts = CKestravaApp::defaultComponents();
    parts.makeFrame = []() -> std::unique_ptr<CTarnwickFrame> {
        return std::make_unique<CMainFrame>();
    };
    return parts;
}
