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

    QStringList m_names;
    std::vector<VARTYPE> m_arrTypes;
    // Keys view the names in m_names; the first of equal names wins.
    std::unordered_map<QStringView, int, FoldedHash, FoldedEqual> m_index;
};
