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

/// The object reference tags of the archive form.
namespace ArchiveTag {
constexpr quint16 Null = 0;
constexpr quint16 NewClass = 0xFFFF;
/// Added to a class index below 0x7FFF: an object of that class follows.
constexpr quint16 Class = 0x8000;
/// Followed by a DWORD index: the long form of a class or object reference.
constexpr quint16 BigObject = 0x7FFF;
/// Set in the DWORD of the long form when it names a class.
constexpr quint32 BigClass = 0x80000000;
} // namespace ArchiveTag
