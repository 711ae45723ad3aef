#pragma once

#include <QtGlobal>

/// A class as object references in an archive name it: the single-byte name
/// and the schema number written with its first object.
struct ArchiveClass
{
    const char* name;
    quint16 schema;
    /// Objects of another schema are read all the same.
    bool versionable = false;
};
