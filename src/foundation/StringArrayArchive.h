#pragma once

#include <QStringList>

class ArchiveReader;
class ArchiveWriter;

/// Loads a list of texts in the list-file form: a DWORD count, then each
/// text. The list is emptied first. An archive error is contained without a
/// message: the texts read before it stay and the result is false.
bool SerializeStringArraySafe(QStringList& list, ArchiveReader& ar);
/// Stores a list of texts in the list-file form; true.
bool SerializeStringArraySafe(const QStringList& list, ArchiveWriter& ar);
