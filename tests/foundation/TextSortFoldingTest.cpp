#include "foundation/CGenericTableData.h"
#include "foundation/TableSorting.h"
#include "foundation/TableTestSupport.h"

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

// Many texts that start alike, so that a group of them is large enough to
// be laid out unit by unit before it is compared: prefixes longer than the
// units the sort packs, texts that end where others go on (also with a zero
// unit), case that folds, and units far apart at the same place. Built and
// loaded, where Latin-1 texts are kept at one byte a character.
TEST(SortByColumn, LargeGroupsOfAlikeTextsSortAsTheCaseBlindComparison)
{
    struct Case
    {
        const char* name;
        QStringList stems;
    };
    const Case cases[] = {
        {"alike far beyond the packed units",
         {QStringLiteral("averyveryverylongsharedprefix-"),
          QStringLiteral("AVeryVeryVeryLongSharedPrefix-x"), QStringLiteral("averyvery")}},
        {"ended texts, zero units and folding",
         {QStringLiteral("ab"), QStringLiteral("AB"), QStringLiteral("ab") + QChar(0),
          QStringLiteral("ab") + QChar(0) + QChar(0) + u'c', QStringLiteral("a"),
          QStringLiteral("Stra\u00dfe"), QStringLiteral("STRASSE")}},
        {"units more than a byte apart",
         {QStringLiteral("a\u00e9"), QStringLiteral("a\u03bb"), QStringLiteral("a\u039b"),
          QStringLiteral("ab"), QStringLiteral("a\u4e2d"), QStringLiteral("a\u00c9")}},
    };
    for (const Case& c : cases) {
        const auto build = [&c](CGenericTableData& t) {
            std::mt19937 rng(7);
            for (int i = 0; i < 3000; ++i) {
                t.SetString(i, QStringLiteral("Id"), QString::number(i));
                QString text = c.stems.at(static_cast<qsizetype>(rng() % c.stems.size()));
                // Mostly different, so that the texts are not ranked as few
                // values; some repeat exactly, some differ only at their end.
                const auto tail = rng() % 40;
                if (tail < 30)
                    text += QString::number(rng() % 100000);
                else if (tail < 35)
                    text += QString::number(tail);
                t.SetString(i, QStringLiteral("Text"), text);
            }
        };
        CGenericTableData source;
        build(source);
        const QByteArray bytes = saveBytes(source);
        for (const bool loaded : {false, true}) {
            for (const bool flag : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (loaded ? ", loaded" : ", built") +
                             (flag ? ", flag set" : ", flag clear"));
                CGenericTableData keyed;
                CGenericTableData rowByRow;
                for (CGenericTableData* t : {&keyed, &rowByRow}) {
                    if (loaded)
                        loadBytes(*t, bytes);
                    else
                        build(*t);
                }
                keyed.SortByColumn(u"Text", flag);
                rowByRow.Sort(flag ? CompareCells : CompareCellsReversed,
                              rowByRow.FindHeading(u"Text"));
                EXPECT_EQ(columnOf(keyed), columnOf(rowByRow));
            }
        }
    }
}

} // namespace
