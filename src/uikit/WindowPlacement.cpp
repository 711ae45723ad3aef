#include "uikit/WindowPlacement.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"

#include <QWidget>

namespace {

const QString kWindowPlacement = QStringLiteral("WindowPlacement");

} // namespace

void RestoreWindowPlacement(QWidget& window, const QString& section)
{
    const QByteArray saved = QByteArray::fromBase64(
        ProfileRegistry::application()->readString(section, kWindowPlacement).toLatin1());
    if (!saved.isEmpty())
        window.restoreGeometry(saved);
}

void SaveWindowPlacement(const QWidget& window, const QString& section)
{
    ProfileRegistry::application()->writeString(
        section, kWindowPlacement, QString::fromLatin1(window.saveGeometry().toBase64()));
}
