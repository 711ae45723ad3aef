#pragma once

#include "foundation/ArchiveClass.h"
#include "platform/OleDateTime.h"

#include <QString>
#include <QStringList>

#include <array>

class ArchiveReader;

/// A contact of a legacy domain record: eleven texts, read without an object
/// tag of their own.
struct CContactData
{
    std::array<QString, 11> texts;

    /// Reads the eleven texts; archive errors reach the caller.
    void Serialize(ArchiveReader& ar);
};

/// One domain record of a legacy record file (".kqz"). The format is read
/// only; nothing writes it.
class CDomainData final
{
public:
    /// Records are stored as objects of this class; other schemas read alike.
    static const ArchiveClass kClass;

    /// Reads the record's fields after its object tag. An error in the main
    /// block is reported and ends it; errors in the contacts and the category
    /// count are dropped; an error in a category name is reported and ends
    /// the list. Nothing escapes.
    void Serialize(ArchiveReader& ar);

    std::array<QString, 10> texts;      ///< T1 (domain) .. T10
    std::array<OleDateTime, 6> dates;   ///< D1 .. D6
    std::array<QString, 8> nameServersAndNotes; ///< N1..N4 name servers, N5..N8 notes
    QString registrarWhois;             ///< W
    std::array<quint32, 4> values{};
    std::array<CContactData, 4> contacts;
    QStringList categories;             ///< L

private:
    void readMainBlock(ArchiveReader& ar);
    void readCategories(ArchiveReader& ar);
};
