#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include <array>
#include <vector>

/// Writes dates or times in one format of one locale as QLocale::toString
/// does, without going through its general formatter for every value: a
/// format of numbers (day, month, four-digit year, hours, minutes, seconds),
/// short month names, AM/PM and plain characters is written directly. Any
/// other format (quoted text, day names, time zones, fractions of seconds),
/// a locale whose digits are not 0-9 and values outside the direct forms
/// (years before 1000 or after 9999) are left to QLocale.
class LocaleDateWriter final
{
public:
    LocaleDateWriter(const QLocale& locale, const QString& format);

    QString text(QDate date) const;
    QString text(QTime time) const;

private:
    enum class Field : char
    {
        Text,
        Day,
        Month,
        MonthName,
        Year,
        Hour12,
        Hour24,
        Minute,
        Second,
        AmPmUpper,
        AmPmLower,
    };
    struct Part
    {
        Field field = Field::Text;
        int width = 0;
        QString text;
    };

    /// The format as parts; false when it holds anything not written directly.
    bool compile();
    /// True for the widths of a field written directly: one or two digits,
    /// a four-digit year.
    static bool directWidth(Field field, int width);
    static void appendNumber(QString& out, int value, int width);

    QLocale m_locale;
    QString m_format;
    bool m_direct = false;
    std::vector<Part> m_parts;
    std::array<QString, 12> m_monthNames;
    /// AM and PM in upper case, then in lower case.
    std::array<QString, 4> m_amPm;
};
