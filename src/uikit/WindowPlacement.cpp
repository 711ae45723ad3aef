/*
 * Keeps a window's geometry in the application profile as Base64, because Qt delivers it as raw
 * bytes and the profile stores text.
 */
#include "uikit/WindowPlacement.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"

#include <QWidget>

void RestoreWindowPlacement(QWidget& window, const QString& section, const QString& value)
{
    const QByteArray saved = QByteArray::fromBase64(
        ProfileRegistry::application()->readString(section, value).toLatin1());
    // restoreGeometry checks the data itself and changes nothing if it cannot read it.
    if (!saved.isEmpty())
        window.restoreGeometry(saved);
}

void SaveWindowPlacement(const QWidget& window, const QString& section, const QString& value)
{
    ProfileRegistry::application()->writeString(
        section, value, QString::fromLatin1(window.saveGeometry().toBase64()));
}
