#pragma once

#include <QString>

// The program's own resources, kept in the Qt resource system under
// ":/kestrava/<type>/<name>" (numbered resources use the number as name).

inline constexpr char16_t kRcDataResourceType[] = u"RCDATA";
inline constexpr char16_t kStylesResourceType[] = u"STYLES";
/// The resource number of the built-in style file.
inline constexpr int kStylesResourceNumber = 228;

/// The resource-system path of a resource.
QString ResourcePath(const QString& name, const QString& type);

/// With no buffer, the size of the resource; otherwise copies the smaller of
/// its size and `capacity` bytes into the buffer and returns that count.
/// 0 when the resource is missing.
qsizetype CopyResource(const QString& name, char* buffer, qsizetype capacity, const QString& type);
/// Reads the RCDATA resource as single-byte ("ANSI") text, trimmed of white
/// space at both ends. Returns its size in bytes; 0 with `text` unchanged when
/// it is missing.
qsizetype LoadTextResource(const QString& name, QString& text);
/// Writes the built-in style file (resource 228 of the type) to the path.
/// False when the resource is missing or empty, or when the write fails.
bool WriteStylesResourceToFile(const QString& type, const QString& path);
