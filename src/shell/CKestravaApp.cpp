#include "shell/CKestravaApp.h"

#include "foundation/TextHelpers.h"
#include "lookup/WhoisServerTable.h"
#include "platform/RegistryProfile.h"
#include "platform/WriteFailureSignals.h"
#include "services/ApiCredentialStore.h"
#include "services/RegistrarRequests.h"
#include "shell/CTarnwickFrame.h"
#include "shell/KestravaProjectDocument.h"
#include "shell/WidgetUiServices.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

const QString CKestravaApp::kDocumentStrings =
    QStringLiteral("Kestrava\n\nKestrava\nKestrava Files (*.Kvsa)\n.Kvsa\nKestrava.Document\n"
                   "Kestrava.Document");

CKestravaApp::CKestravaApp(Components components, QObject* parent)
    : CTarnwickApp(parent), m_components(std::move(components))
{
}

CKestravaApp::~CKestravaApp() = default;

CKestravaApp::Components CKestravaApp::defaultComponents()
{
    Components parts;
    parts.makeDocument = []() -> std::unique_ptr<ProjectDocument> {
        return std::make_unique<KestravaProjectDocument>();
    };
    parts.seedRdapServerTable = [] {
        if (const auto table = WhoisServerTable::current())
            table->rdap().SeedRdapServerTable();
    };
    return parts;
}

bool CKestravaApp::InitInstance(const QStringList& arguments)
{
    // A write refused by the system fails like any other rather than
    // ending the program: the change log and a project save both have a
    // way back from a failed write.
    WriteFailureSignals::ignore();
    // Registrar workers read credentials from the cache only, so it is
    // filled before anything can start a request.
    ApiCredentialStore::instance().load(ApiCredentialStore::knownSlots());
    RegistrarRequests::instance().setMailbox(workerMailbox());
    return CTarnwickApp::InitInstance(arguments);
}

int CKestravaApp::ExitInstance()
{
    // Registrar workers hold HTTP requests of the process-wide registry:
    // they end before the registry's own exit sweep.
    RegistrarRequests::instance().shutDown(std::chrono::seconds(3));
    const int result = CTarnwickApp::ExitInstance();
    // The lists every project shares are written once the save question
    // has been answered and the workers have stopped.
    if (auto* project = dynamic_cast<KestravaProjectDocument*>(document()))
        project->shutdown();
    return result;
}

void CKestravaApp::applyWhoisStartupSettings()
{
    const QString custom =
        GetProfileString(QStringLiteral("Settings"), QStringLiteral("Custom Whois Profile"));
    if (!custom.isEmpty()) {
        const QString name = CleanWhoisProfileName(custom);
        if (!name.isEmpty())
            SetCompanyProfileName(name);
    }
    if (GetProfileInt(QStringLiteral("Settings"),
                      QStringLiteral("Reset Global Whois Settings at Startup"), 1) != 0) {
        const QString section = QStringLiteral("Whois Settings");
        WriteProfileInt(section, QStringLiteral("Global Whois Interval (secs)"), -1);
        WriteProfileInt(section, QStringLiteral("Global Whois Max Connections"), -1);
    }
}

std::unique_ptr<CSingleDocTemplate> CKestravaApp::CreateDocTemplate()
{
    applyWhoisStartupSettings();
    if (m_components.seedRdapServerTable)
        m_components.seedRdapServerTable();
    return std::make_unique<CSingleDocTemplate>(kDocumentStrings, m_components.makeDocument,
                                                m_components.makeFrame);
}

int CKestravaApp::run(int argc, char** argv)
{
    return run(argc, argv, defaultComponents());
}

int CKestravaApp::run(int argc, char** argv, Components components)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrava"));
    QApplication::setOrganizationName(QStringLiteral("Kestrava"));
    QApplication::setApplicationVersion(QStringLiteral(KESTRAVA_VERSION));
    // The window may hide in the tray while a dialog closes: only closing
    // the main frame ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    WidgetUiServices ui;

    CKestravaApp app(std::move(components));
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!app.InitInstance(arguments))
        return 1;
    QObject::connect(app.mainFrame(), &CTarnwickFrame::frameClosed, &qapp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (app.commandLine().selfTest) {
        // Posted after the frame's own start-up commands, so they run first.
        QTimer::singleShot(0, &app, [] {
            std::fputs("Kestrava self-test: start-up complete\n", stdout);
            QCoreApplication::quit();
        });
    }
    const int code = QApplication::exec();
    return app.ExitInstance() == 0 ? code : 1;
}
