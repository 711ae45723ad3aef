#pragma once

#include "platform/OleDateTime.h"

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

class ArchiveReader;
class ArchiveWriter;
class FinderReplyReader;

/// The domain finder list of a project: candidate names, each with the
/// result of a quick availability lookup, kept apart from the domain table.
///
/// An entry is a bare name until a result is stored; then it holds twelve
/// fields joined by ";;;" (see the field names below). The list is saved
/// with the project as a list-file of the entry texts.
class CDomainFinderData final
{
public:
    /// The phases of a batched add.
    enum AddDomainPhase
    {
        AddOne = 0,
        BeginBatch = 1,
        EndBatch = 2,
    };

    static constexpr int kFieldCount = 12;
    /// The field separator inside an entry.
    static QString Separator() { return QStringLiteral(";;;"); }
    /// The index of a field name (any letter case); -1 for other names.
    static int FieldIndex(const QString& fieldName);

    const QStringList& entries() const { return m_entries; }
    int GetSize() const { return static_cast<int>(m_entries.size()); }
    void RemoveAll();

    /// The first entry whose name (the text before the first ";;;") equals
    /// the domain exactly; -1 when none.
    int FindEntry(const QString& domain) const;
    const QString& currentDomain() const { return m_strCurrentDomain; }
    bool SetCurrentDomain(const QString& text);

    /// BeginBatch indexes the entry texts, AddOne appends a bare name that
    /// the index (or the batch) does not hold in any letter case, EndBatch
    /// drops the index. True only when AddOne appended.
    bool AddDomainBatched(const QString& name, int phase);
    /// Removes the entries at the indices, highest first; the number of
    /// indices given. Indices outside the list and repeats are skipped.
    int DeleteEntries(std::vector<int> indices);
    /// Puts the names of the entries found available on the clipboard, one
    /// a line; false when there are none or the user cancelled before any.
    bool CopyAvailableNames() const;
    /// Removes the entries found available; the number removed.
    int DeleteAvailableEntries();
    /// Sorts by a field; names that are not sortable leave the order.
    void SortByField(const QString& fieldName, bool ascending);

    /// Stores a lookup result into the domain's entry; the entry's index, or
    /// -1 (nothing changed) when the domain has no entry.
    int ApplyLookupResult(const QString& domain, const QString& reply, const QString& server,
                          const FinderReplyReader& reader);

    QString GetFieldText(const QString& domain, const QString& fieldName) const;
    QString GetFieldTextAt(int index, const QString& fieldName) const;
    OleDateTime GetFieldDate(const QString& domain, const QString& fieldName) const;
    OleDateTime GetFieldDateAt(int index, const QString& fieldName) const;
    /// With `enable` set appends the field texts of the first `count` names;
    /// returns `count`.
    int GetFieldTexts(const QString& domain, const QStringList& fieldNames, int count, bool enable,
                      QStringList& out) const;
    /// With `enable` set writes the dates of the first `count` names into
    /// their slots; returns `count`.
    int GetFieldDates(const QString& domain, const QStringList& fieldNames, int count, bool enable,
                      std::span<OleDateTime> out) const;

    /// False when the domain has no entry or was looked up less than
    /// `minutes` ago.
    bool NeedsLookup(const QString& domain, int minutes) const;

    /// Writes the entries (not the selection); false with the reason when
    /// the file cannot be written. The old file stays until the new one is
    /// complete.
    bool SaveToFile(const QString& path, QString* error = nullptr) const;
    /// Replaces the entries with the file's; false, entries unchanged, when
    /// it cannot be opened. A cut file keeps the entries read before the cut.
    bool LoadFromFile(const QString& path);
    void Serialize(ArchiveReader& ar);
    void Serialize(ArchiveWriter& ar) const;

    /// Seconds since 1970 of a local wall-clock time, and back.
    static qint64 SecondsFromLocal(const OleDateTime& local);
    static OleDateTime LocalFromSeconds(qint64 seconds);

private:
    /// Compares two entries by the active sort field, ascending.
    int CompareEntries(const QString& a, const QString& b) const;

    QStringList m_entries;
    QString m_strCurrentDomain;
    QStringList m_batchIndex;
    int m_sortField = -1;
    bool m_sorting = false;
};
