#pragma once

#include <QByteArray>
#include <QTemporaryDir>

/// A temporary folder that stands in for the user's application-data
/// folder (KESTRAVA_DATA_DIR) for the life of a test; the variable is put
/// back afterwards.
class ScopedDataDir final
{
public:
    ScopedDataDir();
    ~ScopedDataDir();
    ScopedDataDir(const ScopedDataDir&) = delete;
    ScopedDataDir& operator=(const ScopedDataDir&) = delete;

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
    bool m_had;
};
