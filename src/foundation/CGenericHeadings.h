#pragma once

#include "foundation/OleVariant.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <string_view>
#include <unordered_map>
#include <vector>

class ArchiveReader;
class ArchiveWriter;

/// The column names of a table in column order, unique without regard to
/// letter case, with a hashed index so that a lookup by name does not scan.
class CGenericHeadings final
{
public:
    CGenericHeadings() = default;
    CGenericHeadings(const CGenericHeadings& other);
    CGenericHeadings& operator=(const CGenericHeadings& other);
    CGenericHeadings(CGenericHeadings&&) noexcept = default;
    CGenericHeadings& operator=(CGenericHeadings&&) noexcept = default;

    int GetSize() const { return static_cast<int>(m_names.size()); }
    /// A number that changes whenever the names may have changed (and on
    /// every copy or move) and is never given twice, so a caller may keep
    /// the columns it found while the number stays.
    quint64 stamp() const { return m_stamp.value; }
    const QString& GetAt(int index) const { return m_names.at(index); }
    const QStringList& names() const { return m_names; }
    /// The type of the value whose store created each heading since the last
    /// load; informational only.
    const std::vector<VARTYPE>& types() const { return m_arrTypes; }

    /// The index of a name compared without regard to letter case; -1 for an
    /// empty or absent name.
    int Find(QStringView name) const;
    void Add(const QString& name, VARTYPE type);
    /// Renames a heading (no check that the new name is free).
    void SetAt(int index, const QString& name);
    void RemoveAll();

    /// Loads the names as a string array (count, then each text); the types
    /// are emptied. Archive errors reach the caller.
    void Serialize(ArchiveReader& ar);
    void Serialize(ArchiveWriter& ar) const;

private:
    struct FoldedHash
    {
        using is_transparent = void;
        size_t operator()(QStringView s) const noexcept;
    };
    struct FoldedEqual
    {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept
        {
            return a.compare(b, Qt::CaseInsensitive) == 0;
        }
    };

    void rebuildIndex();

    /// Takes a new value on every copy, move and bump.
    struct Stamp
    {
        Stamp() : value(next()) {}
        Stamp(const Stamp&) : value(next()) {}
        Stamp(Stamp&& other) noexcept : value(next()) { other.bump(); }
        Stamp& operator=(const Stamp&)
        {
            bump();
            return *this;
        }
        Stamp& operator=(Stamp&& other) noexcept
        {
            bump();
            other.bump();
            return *this;
        }
        void bump() { value = next(); }
        static quint64 next();
        quint64 value;
    };

    QStringList m_names;
    std::vector<VARTYPE> m_arrTypes;
    Stamp m_stamp;
    // Keys view the names in m_names; the first of equal names wins.
    std::unordered_map<QStringView, int, FoldedHash, FoldedEqual> m_index;
};
