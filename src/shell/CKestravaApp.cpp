#include "shell/CKestravaApp.h"

#include "foundation/TextHelpers.h"
#include "platform/RegistryProfile.h"
#include "shell/ProductInfo.h"

#include <QCommandLineParser>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

CKestravaApp::CKestravaApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Kestrava"));
    setOrganizationName(QStringLiteral("Kestrava"));
    setApplicationVersion(QStringLiteral(KESTRAVA_VERSION));
}

CKestravaApp::~CKestravaApp() = default;

void CKestravaApp::applyCustomWhoisProfile()
{
    const QString custom =
        GetProfileString(QStringLiteral("Settings"), QStringLiteral("Custom Whois Profile"));
    if (custom.isEmpty())
        return;
    const QString name = CleanWhoisProfileName(custom);
    if (!name.isEmpty())
        SetCompanyProfileName(name);
}

bool CKestravaApp::InitInstance()
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Domain portfolio manager"));
    parser.addHelpOption();
    parser.addVersionOption();
    // A test hook: come up, show the window, and quit once start-up is done.
    QCommandLineOption selfTest(QStringLiteral("self-test"));
    selfTest.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(selfTest);
    parser.addPositionalArgument(QStringLiteral("project"),
                                 QStringLiteral("A project file to open."));
    parser.process(arguments());
    m_selfTest = parser.isSet(selfTest);

    applyCustomWhoisProfile();

    m_mainWindow = std::make_unique<QMainWindow>();
    m_mainWindow->setWindowTitle(ProductTitle());
    m_mainWindow->resize(1024, 720);
    m_mainWindow->show();
    return true;
}

int CKestravaApp::ExitInstance()
{
    m_mainWindow.reset();
    return 0;
}

int CKestravaApp::run(int argc, char** argv)
{
    CKestravaApp app(argc, argv);
    if (!app.InitInstance())
        return 1;
    if (app.m_selfTest) {
        QTimer::singleShot(0, &app, [] {
            std::fputs("Kestrava self-test: start-up complete\n", stdout);
            QCoreApplication::quit();
        });
    }
    const int code = app.exec();
    app.ExitInstance();
    return code;
}
