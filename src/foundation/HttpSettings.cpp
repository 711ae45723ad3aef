/*
 * Reads the HTTP settings from the profile at each call and turns blank or out-of-range values
 * into usable ones.
 */
#include "foundation/HttpSettings.h"

#include "platform/RegistryProfile.h"

namespace HttpSettings {

namespace {

QString text(const char16_t* chars)
{
    return QString::fromUtf16(chars);
}

} // namespace

QString userAgentLine()
{
    const QString configured = GetProfileString(text(kSection), text(kUserAgent)).trimmed();
    const QString agent = configured.isEmpty() ? text(kBuiltInUserAgent) : configured;
    return agent + QStringLiteral("\r\n");
}

quint32 timeoutMs()
{
    int secs = GetProfileInt(text(kSection), text(kTimeout), kDefaultTimeoutSecs);
    if (secs < 0)
        secs = kDefaultTimeoutSecs;
    // The milliseconds must fit 32 bits.
    secs = qMin(secs, 4294967);
    // The cap gives 4294967 * 1000 = 4294967000, just under 2^32 = 4294967296; one second more
    // would wrap round to a tiny time-out.
    return static_cast<quint32>(secs) * 1000U;
}

QString clientCertificatePath()
{
    return GetProfileString(text(kSection), text(kClientCertificate)).trimmed();
}

} // namespace HttpSettings
