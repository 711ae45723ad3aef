/*
 * Checks the text that variant values and table cells give, and that variants keep their values
 * apart when copied or moved. Date text follows the default locale, which is one setting for the
 * whole process, so each test that formats a date sets that locale first. ScopedLocale does this
 * for the length of a scope, and the table test at the end sets it directly.
 */
#include "foundation/CGenericTableData.h"
#include "foundation/OleVariant.h"
#include "foundation/VariantDateText.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

/// Pins the default locale for one test.
class ScopedLocale
{
public:
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    // Runs on each way out of the scope, so the pinned locale does not reach the next row or test.
    ~ScopedLocale() { QLocale::setDefault(m_before); }

private:
    // A default-constructed QLocale takes the default of that moment. Members are built before the
    // constructor body runs, so this holds the old locale by the time setDefault replaces it.
    QLocale m_before;
};

TEST(VariantDateText, DateTimeOrBothByTheVariantRule)
{
    struct Case
    {
        const char* name;
        QLocale locale;
        OleDateTime date;
        QString text;
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    // Day 0 is 30 December 1899. For -1.25 the whole part goes back one day to the 29th and the
    // fraction 0.25 still counts forward from midnight, which gives 6:00 AM. One moment is asked
    // for in US, German and again US form, so a text reused without regard to the locale would
    // fail.
    const Case cases[] = {
        {"midnight gives the date alone", us, OleDateTime(2026, 6, 1), QStringLiteral("6/1/2026")},
        {"both", us, OleDateTime(2026, 6, 1, 13, 2, 3), QStringLiteral("6/1/2026 1:02:03 PM")},
        {"the same again in another locale", de, OleDateTime(2026, 6, 1, 13, 2, 3),
         QStringLiteral("01.06.2026 13:02:03")},
        {"the same again back in the first", us, OleDateTime(2026, 6, 1, 13, 2, 3),
         QStringLiteral("6/1/2026 1:02:03 PM")},
        {"another second", us, OleDateTime(2026, 6, 1, 13, 2, 4),
         QStringLiteral("6/1/2026 1:02:04 PM")},
        {"day 0 gives the time alone", us, OleDateTime(0.5), QStringLiteral("12:00:00 PM")},
        {"day 0 at midnight", us, OleDateTime(0.0), QStringLiteral("12:00:00 AM")},
        {"before day 0, the fraction counts forward", us, OleDateTime(-1.25),
         QStringLiteral("12/29/1899 6:00:00 AM")},
        {"German date", de, OleDateTime(2026, 6, 1), QStringLiteral("01.06.2026")},
        {"German date and time", de, OleDateTime(1999, 12, 31, 23, 59, 59),
         QStringLiteral("31.12.1999 23:59:59")},
        {"invalid", us, OleDateTime::invalid(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pinned inside the loop, so each row is formatted in its own locale and the former one is
        // back before the next.
        ScopedLocale pin(c.locale);
        EXPECT_EQ(VariantDateText(c.date).toStdString(), c.text.toStdString());
    }
}

TEST(OleVariant, TextOfEachType)
{
    ScopedLocale pin(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case
    {
        const char* name;
        OleVariant value;
        QString text;
    };
    // VT_CY holds a 64-bit integer in units of 1/10000, so -15000 reads as -1.5; the cast to
    // quint64 keeps the bits of the negative number. The error code gives an empty text although
    // it carries the value 5.
    const Case cases[] = {
        {"empty", OleVariant(), QString()},
        {"flag set", OleVariant::fromByte(1), QStringLiteral("1")},
        {"flag clear", OleVariant::fromByte(0), QStringLiteral("0")},
        {"negative number", OleVariant::fromInt(-42), QStringLiteral("-42")},
        {"text", OleVariant::fromString(QStringLiteral("a b")), QStringLiteral("a b")},
        {"date", OleVariant::fromDate(OleDateTime(2026, 2, 3)), QStringLiteral("2/3/2026")},
        {"currency", OleVariant::fromRaw(VT_CY, static_cast<quint64>(-15000)),
         QStringLiteral("-1.5")},
        {"error code has no text", OleVariant::fromRaw(VT_ERROR, 5), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.toText().toStdString(), c.text.toStdString());
    }
}

TEST(OleVariant, CopiesAndMovesKeepTextsApart)
{
    OleVariant a = OleVariant::fromString(QStringLiteral("one"));
    OleVariant b = a;
    // Replacing the text in the copy must not release or change the one that a still holds.
    b = OleVariant::fromInt(3);
    EXPECT_EQ(a.textValue(), QStringLiteral("one"));
    OleVariant c = std::move(a);
    // A moved-from variant must accept a new value, and c must then exchange its moved text for a
    // copy of this one.
    a = OleVariant::fromString(QStringLiteral("two"));
    c = a;
    EXPECT_EQ(c.textValue(), QStringLiteral("two"));
    c = OleVariant();
    EXPECT_TRUE(c.isEmpty());
    EXPECT_EQ(sizeof(OleVariant), 16u) << "cells stay small enough to hold inline";
}

TEST(CGenericTableData, GetStringUsesTheVariantText)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    CGenericTableData t;
    // The table starts empty, so the setters have to provide the row and both columns.
    t.SetDate(0, QStringLiteral("Lookedup"), OleDateTime(2026, 6, 1, 8, 0, 0));
    t.SetByte(0, QStringLiteral("Edited"), 1);
    EXPECT_EQ(t.GetString(0, QStringLiteral("Lookedup")), QStringLiteral("6/1/2026 8:00:00 AM"));
    EXPECT_EQ(t.GetString(0, QStringLiteral("Edited")), QStringLiteral("1"));
    // Later tests in the same process start from the C locale.
    QLocale::setDefault(QLocale::c());
}

} // namespace
