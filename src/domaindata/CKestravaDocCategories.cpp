// The document's categories: the list, and each domain's category flags.
#include "domaindata/CKestravaDoc.h"

#include "domaindata/DomainCategories.h"
#include "domaindata/RowProgress.h"
#include "foundation/TextHelpers.h"

namespace {

// Stands between the two column names in each group of three strings that AssignCategories builds.
const QString kBool = QStringLiteral("BOOL");

bool IsAllDomains(const QString& name)
{
    return EqualsNoCase(name, CBINDomainManagerData::AllDomainsFilter());
}

} // namespace

// A copy in list order, so callers may change the list while they walk the result.
QStringList CKestravaDoc::UserCategories() const
{
    QStringList names;
    for (const QString& name : m_domainData->categories()) {
        if (!IsAllDomains(name))
            names << name;
    }
    return names;
}

// False means the list is unchanged: nothing was left of the name, or it is taken.
bool CKestravaDoc::AddCategory(const QString& name)
{
    QString cleaned = name;
    // Trimming comes after the removal, which can bare blanks at either end; a name made only of
    // such characters ends up empty and is refused.
    RemoveInvalidCategoryChars(cleaned);
    cleaned = cleaned.trimmed();
    QStringList& list = m_domainData->categories();
    if (cleaned.isEmpty() || FindStringNoCase(cleaned, list) >= 0)
        return false;
    // Names that differ only in spaces share one flag column.
    const QString column = MakeCategoryColumnName(cleaned);
    for (const QString& existing : std::as_const(list)) {
        if (EqualsNoCase(MakeCategoryColumnName(existing), column))
            return false;
    }
    list << cleaned;
    SetModifiedFlag();
    return true;
}

// Takes a table row, not a view index. A category without a flag column counts as not assigned.
bool CKestravaDoc::IsDomainInCategory(int row, const QString& category) const
{
    if (row < 0 || row >= m_domainData->GetRowCount())
        return false;
    const int column = m_domainData->FindHeading(MakeCategoryColumnName(category));
    return column >= 0 && m_domainData->GetValueAt(row, column).byteValue() != 0;
}

// Exactly writes a flag for each user category, Add writes 1 for the given ones, and the remaining
// case writes 0 for them. With categories A, B and C, Exactly with B gives 0, 1, 0. Returns how
// many domains were gone through, unknown names included.
int CKestravaDoc::AssignCategories(const QStringList& domains, const QStringList& categories,
                                   CategoryAssign mode, const QString& progressText)
{
    const QStringList targets = mode == CategoryAssign::Exactly ? UserCategories() : categories;
    QStringList defs;
    std::vector<quint8> values;
    for (const QString& category : targets) {
        const QString column = MakeCategoryColumnName(category);
        defs << column << kBool << column;
        const bool set =
            mode == CategoryAssign::Add ||
            (mode == CategoryAssign::Exactly && FindStringNoCase(category, categories) >= 0);
        values.push_back(set ? 1 : 0);
    }
    const auto count = domains.size();
    qsizetype done = 0;
    {
        RowProgress progress(count > 100, progressText);
        for (; done < count;) {
            const int row = FindDomainRow(domains.at(done));
            if (row >= 0 && !defs.isEmpty()) {
                QStringList texts;
                // Each row gets a fresh copy, so nothing the call does to the flags reaches the
                // next domain.
                std::vector<quint8> flags = values;
                ExchangeFields(row, defs, int(defs.size()), texts, 0, {}, {}, flags,
                               int(flags.size()), false);
            }
            ++done;
            if (progress.stepCancelled(int(done * 100 / count)))
                break;
        }
    }
    // Also runs after a cancel, since the rows done before it keep their new flags.
    SetModifiedFlag();
    UpdateAllViews(ViewUpdateHint::All);
    return int(done);
}
