/*
 * Reads and writes the project header as four consecutive strings. Their order is the format, so
 * both overloads must change together.
 */
#include "domaindata/ProjectFileHeader.h"

#include "foundation/ArchiveReader.h"
#include "foundation/ArchiveWriter.h"

void ProjectFileHeader::Serialize(ArchiveReader& ar)
{
    signature = ar.readString();
    dataDirectory = ar.readString();
    projectName = ar.readString();
    extraText = ar.readString();
}

void ProjectFileHeader::Serialize(ArchiveWriter& ar) const
{
    ar.writeString(signature);
    ar.writeString(dataDirectory);
    ar.writeString(projectName);
    ar.writeString(extraText);
}
