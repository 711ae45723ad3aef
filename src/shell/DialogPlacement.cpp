#include "shell/DialogPlacement.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"

#include <QWidget>

namespace {

const QString kPlacement = QStringLiteral("Placement");

} // namespace

void RestoreDialogPlacement(QWidget& dialog, const QString& key)
{
    const QByteArray saved = QByteArray::fromBase64(
        ProfileRegistry::application()->readString(key, kPlacement).toLatin1());
    if (!saved.isEmpty())
        dialog.restoreGeometry(saved);
}

void SaveDialogPlacement(const QWidget& dialog, const QString& key)
{
    ProfileRegistry::application()->writeString(
        key, kPlacement, QString::fromLatin1(dialog.saveGeometry().toBase64()));
}
