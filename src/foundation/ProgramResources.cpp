/*
 * Looks up embedded resources by type and name and delivers them as raw bytes, decoded text or a
 * file. All reads go through resourceBytes(), which registers the resources first and returns an
 * empty array for a missing one.
 */
#include "foundation/ProgramResources.h"

#include "foundation/TextFiles.h"
#include "platform/Windows1252Codec.h"

#include <QByteArray>
#include <QResource>

#include <algorithm>
#include <cstring>
#include <mutex>

// The resources are linked from a static library: register them explicitly,
// the linker would otherwise drop their initialiser.
static void registerFoundationResources()
{
    // Qt requires this macro outside any namespace, so the function stands before the unnamed one.
    Q_INIT_RESOURCE(foundation);
}

namespace {

QByteArray resourceBytes(const QString& name, const QString& type)
{
    // Registers once, even when several threads ask first at the same time.
    static std::once_flag once;
    std::call_once(once, registerFoundationResources);
    const QResource resource(ResourcePath(name, type));
    if (!resource.isValid())
        return QByteArray();
    return resource.uncompressedData();
}

} // namespace

QString ResourcePath(const QString& name, const QString& type)
{
    return QStringLiteral(":/kestrava/") + type + QLatin1Char('/') + name;
}

qsizetype CopyResource(const QString& name, char* buffer, qsizetype capacity, const QString& type)
{
    const QByteArray bytes = resourceBytes(name, type);
    if (!buffer)
        return bytes.size();
    // A negative capacity counts as 0, and nothing is copied.
    const qsizetype count = std::clamp<qsizetype>(capacity, 0, bytes.size());
    if (count > 0)
        std::memcpy(buffer, bytes.constData(), static_cast<std::size_t>(count));
    return count;
}

qsizetype LoadTextResource(const QString& name, QString& text)
{
    const QByteArray bytes = resourceBytes(name, QString::fromUtf16(kRcDataResourceType));
    if (bytes.isEmpty())
        return 0;
    text = Windows1252Codec::decode(bytes).trimmed();
    // The size before decoding and trimming, so it can exceed the text's length.
    return bytes.size();
}

bool WriteStylesResourceToFile(const QString& type, const QString& path)
{
    const QByteArray bytes = resourceBytes(QString::number(kStylesResourceNumber), type);
    if (bytes.isEmpty())
        return false;
    return WriteBufferToFile(path, bytes);
}
