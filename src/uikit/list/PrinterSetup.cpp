#include "uikit/list/PrinterSetup.h"

#include <QCoreApplication>
#include <QObject>
#include <QPageSetupDialog>
#include <QPrinter>

#include <memory>

namespace {

/// Holds the printer as a child of the application object, so that it goes
/// before the application and its print plug-ins do.
class PrinterHolder final : public QObject
{
public:
    explicit PrinterHolder(QObject* parent)
        : QObject(parent), printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
    {
    }
    std::unique_ptr<QPrinter> printer;
};

PrinterHolder* holder()
{
    static PrinterHolder* instance = nullptr;
    if (!instance) {
        instance = new PrinterHolder(QCoreApplication::instance());
        QObject::connect(instance, &QObject::destroyed, [] { instance = nullptr; });
    }
    return instance;
}

} // namespace

QPrinter& PrinterSetup::printer()
{
    return *holder()->printer;
}

bool PrinterSetup::RunPrintSetupDialog(QWidget* parent)
{
    QPageSetupDialog dialog(&printer(), parent);
    dialog.setWindowTitle(QObject::tr("Print Setup"));
    return dialog.exec() == QDialog::Accepted;
}
