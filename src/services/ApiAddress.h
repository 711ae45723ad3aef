#pragma once

#include <QString>

// Building the addresses of registrar API calls. Every value that enters an
// address (credentials, domain names, ids taken from replies) is
// percent-encoded, so none can add a parameter or change the path.

/// The value with every character outside the unreserved set encoded.
QString PercentEncoded(const QString& value);
/// The registrar's https base address (built in, or replaced under "API
/// Endpoints") followed by `path`.
QString RegistrarApiBase(const QString& registrar, const QString& path);
