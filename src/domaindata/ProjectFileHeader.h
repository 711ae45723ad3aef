#pragma once

#include <QString>

class ArchiveReader;
class ArchiveWriter;

/// The whole content of a project file: four archive texts.
struct ProjectFileHeader
{
    /// The signature written on every save.
    static QString CurrentSignature() { return QStringLiteral("TWPF.V.FF.01"); }

    QString signature;
    /// The data store when the file was written; not used on load.
    QString dataDirectory;
    QString projectName;
    QString extraText;

    /// Reads the four texts; an archive error reaches the caller.
    void Serialize(ArchiveReader& ar);
    void Serialize(ArchiveWriter& ar) const;
};
