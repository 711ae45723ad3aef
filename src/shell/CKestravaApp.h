#pragma once

#include "shell/CSingleDocTemplate.h"
#include "shell/CTarnwickApp.h"

#include <functional>

/// The domain application: supplies the document template and the
/// start-up settings of the whois set-up.
class CKestravaApp final : public CTarnwickApp
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CKestravaApp)

public:
    /// The parts that other libraries contribute; empty members leave the
    /// program without them (no document: the frame runs without a project).
    struct Components
    {
        CSingleDocTemplate::DocumentFactory makeDocument;
        CSingleDocTemplate::FrameFactory makeFrame;
        /// Writes the built-in RDAP server table once.
        std::function<void()> seedRdapServerTable;
    };

    /// The template's texts: title, document name, new-file name, filter
    /// name, extension, file type id and name.
    static const QString kDocumentStrings;

    explicit CKestravaApp(Components components = defaultComponents(), QObject* parent = nullptr);
    ~CKestravaApp() override;

    static Components defaultComponents();

    bool InitInstance(const QStringList& arguments) override;
    int ExitInstance() override;
    std::unique_ptr<CSingleDocTemplate> CreateDocTemplate() override;

    /// Runs the program: start-up, the event loop, shut-down. The program
    /// passes the components that name its main frame.
    static int run(int argc, char** argv);
    static int run(int argc, char** argv, Components components);

private:
    static void applyWhoisStartupSettings();

    Components m_components;
};
