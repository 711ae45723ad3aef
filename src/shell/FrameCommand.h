#pragma once

/// Command ids of the shell: the ones the frame and the application handle
/// and the ones they post to the main frame.
enum class FrameCommand : int
{
    RestoreWindow = 401,
    SendToTray = 1430,
    TrayExit = 1431,
    ClearHttpQueue = 1464,
    SetDataStorePath = 2116,
    NewProject = 2201,
    OpenProject = 2202,
    HideQuickHelp = 2204,
    SaveProjectAs = 2209,
    StartupComplete = 2277,
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    /// The first of the recent-file entries; they follow one another.
    RecentFile1 = 57616,
    AppAbout = 57664,
};

/// How many recent projects the File menu lists.
inline constexpr int kRecentFileCount = 4;

constexpr int CommandId(FrameCommand command)
{
    return static_cast<int>(command);
}
