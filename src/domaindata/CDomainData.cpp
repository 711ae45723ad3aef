#include "domaindata/CDomainData.h"

#include "foundation/ArchiveReader.h"

#include <cmath>

namespace {

// A category list longer than this is read as empty.
constexpr quint32 kMaxCategoryCount = 64000;

// A date: a 32-bit status (0 valid, 1 invalid, 2 null) and the day number.
// A valid status with a day number outside the date range reads as invalid.
OleDateTime readDate(ArchiveReader& ar)
{
    const quint32 status = ar.readDword();
    const double day = ar.readDouble();
    if (status == 2)
        return OleDateTime::null();
    if (status != 0 || !std::isfinite(day) || day < OleDateTime::kMinDate ||
        day > OleDateTime::kMaxDate)
        return OleDateTime::invalid();
    return OleDateTime(day);
}

} // namespace

const ArchiveClass CDomainData::kClass = {"CDomainData", 1, true};

void CContactData::Serialize(ArchiveReader& ar)
{
    for (QString& text : texts)
        text = ar.readString();
}

void CDomainData::Serialize(ArchiveReader& ar)
{
    try {
        readMainBlock(ar);
    } catch (const ArchiveException& e) {
        ReportArchiveError(e);
    }
    try {
        for (CContactData& contact : contacts)
            contact.Serialize(ar);
    } catch (const ArchiveException&) {
        // A damaged contact is dropped without a message.
    }
    readCategories(ar);
}

void CDomainData::readMainBlock(ArchiveReader& ar)
{
    for (QString& text : texts)
        text = ar.readString();
    for (OleDateTime& date : dates)
        date = readDate(ar);
    for (QString& text : nameServersAndNotes)
        text = ar.readString();
    registrarWhois = ar.readString();
    for (quint32& value : values)
        value = ar.readDword();
}

void CDomainData::readCategories(ArchiveReader& ar)
{
    quint32 count = 0;
    try {
        count = ar.readDword();
    } catch (const ArchiveException&) {
        return;
    }
    if (count > kMaxCategoryCount)
        count = 0;
    try {
        // Each name reads at least its length byte, so the data left bounds
        // the list before any name is read.
        for (quint32 i = 0; i < count; ++i)
            categories << ar.readString();
    } catch (const ArchiveException& e) {
        ReportArchiveError(e);
    }
}
