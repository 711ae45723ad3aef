#include "foundation/CGenericTableData.h"
#include "foundation/TableSorting.h"

#include <gtest/gtest.h>

#include <random>

namespace {

QStringList columnOf(const CGenericTableData& t)
{
    QStringList out;
    for (int r = 0; r < t.GetRowCount(); ++r)
        out << t.GetString(r, u"Id");
    return out;
}

// Texts whose case folding is more than ASCII: the sort that folds each text
// once must give the order of the comparison that folds at every step, and
// a text with a surrogate pair sends the whole sort back to that comparison.
TEST(SortByColumn, FoldedTextKeysGiveTheOrderOfTheCaseBlindComparison)
{
    const QStringList plain = {QStringLiteral("Stra\u00dfe"),
                               QStringLiteral("STRASSE"),
                               QStringLiteral("\u01c5a"),
                               QStringLiteral("\u01c4A"),
                               QStringLiteral("\u03a3\u0391\u03a3"),
                               QStringLiteral("\u03c3\u03b1\u03c2"),
                               QStringLiteral("\u00c9t\u00e9"),
                               QStringLiteral("\u00e9T\u00c9"),
                               QStringLiteral("ab"),
                               QStringLiteral("AB"),
                               QStringLiteral("a"),
                               QStringLiteral("")};
    const QStringList withPair =
        plain + QStringList{QStringLiteral("\U00010400x"), QStringLiteral("\U00010428X")};
    std::mt19937 rng(99);
    for (const QStringList* pool : {&plain, &withPair}) {
        for (bool flag : {false, true}) {
            SCOPED_TRACE(std::to_string(pool->size()) + (flag ? " set" : " clear"));
            CGenericTableData keyed;
            CGenericTableData rowByRow;
            for (int i = 0; i < 200; ++i) {
                const QString text = pool->at(static_cast<qsizetype>(rng() % pool->size()));
                for (CGenericTableData* t : {&keyed, &rowByRow}) {
                    t->SetString(i, QStringLiteral("Id"), QString::number(i));
                    t->SetString(i, QStringLiteral("Text"), text);
                }
            }
            keyed.SortByColumn(u"Text", flag);
            rowByRow.Sort(flag ? CompareCells : CompareCellsReversed,
                          rowByRow.FindHeading(u"Text"));
            EXPECT_EQ(columnOf(keyed), columnOf(rowByRow));
        }
    }
}

} // namespace
