#pragma once

#include <QApplication>

#include <memory>

class QMainWindow;

/// The application object: parses the command line, applies the start-up
/// settings and shows the main window.
class CKestravaApp final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CKestravaApp)

public:
    CKestravaApp(int& argc, char** argv);
    ~CKestravaApp() override;

    /// Start-up; false when the program cannot come up.
    bool InitInstance();
    int ExitInstance();

    /// Runs the program: start-up, the event loop, shut-down.
    static int run(int argc, char** argv);

private:
    void applyCustomWhoisProfile();

    std::unique_ptr<QMainWindow> m_mainWindow;
    bool m_selfTest = false;
};
