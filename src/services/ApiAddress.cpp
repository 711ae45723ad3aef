/*
 * Percent-encodes values and puts a registrar's base address before a path; an unknown registrar
 * gives an empty address.
 */
#include "services/ApiAddress.h"

#include "services/RegistrarName.h"

#include <QUrl>

QString PercentEncoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString RegistrarApiBase(const QString& registrar, const QString& path)
{
    const RegistrarInfo* row = FindRegistrar(registrar);
    return row ? GetRegistrarApiEndpoint(*row) + path : QString();
}
