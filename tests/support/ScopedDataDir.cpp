/*
 * Redirects the data folder variable to a temporary folder.
 */
#include "support/ScopedDataDir.h"

#include <QFile>

ScopedDataDir::ScopedDataDir()
    : m_saved(qgetenv("KESTRAVA_DATA_DIR")), m_had(qEnvironmentVariableIsSet("KESTRAVA_DATA_DIR"))
{
    qputenv("KESTRAVA_DATA_DIR", QFile::encodeName(m_dir.path()));
}

ScopedDataDir::~ScopedDataDir()
{
    // An unset and an empty variable both read as empty, hence the flag.
    if (m_had)
        qputenv("KESTRAVA_DATA_DIR", m_saved);
    else
        qunsetenv("KESTRAVA_DATA_DIR");
}
