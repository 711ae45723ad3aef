/*
 * Holds a date and time and shows it through a strftime-style format that is translated to Qt's
 * own. The date in m_date is the source: each setter changes one of date, format and null text and
 * then calls show, which builds the stored text anew. The editor works on the day alone, so
 * takeEditorData puts the time of day back when it stores a picked day.
 */
#include "uikit/propertygrid/PropertyGridDateItem.h"

#include "uikit/propertygrid/PropertyGridDateEditor.h"

#include <QDateEdit>

#include <algorithm>

PropertyGridDateItem::PropertyGridDateItem(const QString& caption, const QDateTime& date,
                                           const QString& description)
    : PropertyGridItem(DateKind, caption, description), m_date(date)
{
    show();
}

PropertyGridDateItem::~PropertyGridDateItem() = default;

// Collects plain characters in literal and writes them out before each translated field, so the
// order is kept. "%d/%m/%Y" becomes "dd/MM/yyyy", and "%d de %m" becomes "dd' de 'MM", since the
// letters of " de " must not be read as fields.
QString PropertyGridDateItem::QtDateFormat(const QString& strftimeFormat)
{
    QString format;
    QString literal;
    const auto flushLiteral = [&] {
        // Letters would read as fields: they go in quotes.
        const bool quote = std::any_of(literal.cbegin(), literal.cend(), [](QChar c) {
            return c.isLetter() || c == QLatin1Char('\'');
        });
        // Inside quotes Qt reads a doubled quote as one quote character, so "o'clock" is written
        // as "'o''clock'".
        if (quote)
            format += QLatin1Char('\'') + literal.replace(QLatin1Char('\''), QLatin1String("''")) +
                      QLatin1Char('\'');
        else
            format += literal;
        literal.clear();
    };
    for (qsizetype i = 0; i < strftimeFormat.size(); ++i) {
        const QChar c = strftimeFormat[i];
        // A lone "%" at the very end has no code after it and is kept as plain text.
        if (c != QLatin1Char('%') || i + 1 == strftimeFormat.size()) {
            literal += c;
            continue;
        }
        const char code = strftimeFormat[++i].toLatin1();
        const char* part = nullptr;
        switch (code) {
        case 'd':
            part = "dd";
            break;
        case 'm':
            part = "MM";
            break;
        case 'Y':
            part = "yyyy";
            break;
        case 'y':
            part = "yy";
            break;
        case 'H':
            part = "HH";
            break;
        case 'M':
            part = "mm";
            break;
        case 'S':
            part = "ss";
            break;
        default:
            break;
        }
        if (part == nullptr) {
            // "%%" gives one percent sign; an unknown code is kept whole, so "%B" stays as the
            // text "%B". The index already stands on the code letter, hence i - 1.
            literal += code == '%' ? QString(QLatin1Char('%')) : strftimeFormat.mid(i - 1, 2);
            continue;
        }
        flushLiteral();
        format += QLatin1String(part);
    }
    // Text after the last field is still waiting in literal.
    flushLiteral();
    return format;
}

void PropertyGridDateItem::setDate(const QDateTime& date)
{
    m_date = date;
    show();
}

void PropertyGridDateItem::setDateFormat(const QString& strftimeFormat)
{
    m_format = strftimeFormat;
    // The text is built again from m_date, so a format with fewer fields loses nothing of the date
    // itself.
    show();
}

void PropertyGridDateItem::setNullText(const QString& text)
{
    m_nullText = text;
    show();
}

void PropertyGridDateItem::setValue(const QString& value)
{
    const QDate date = QDate::fromString(value.trimmed(), QtDateFormat(m_format));
    // Only the day is read from the text, so the time becomes midnight even when the format has
    // time fields.
    setDate(date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime());
}

void PropertyGridDateItem::show()
{
    storeValue(m_date.isValid() ? m_date.toString(QtDateFormat(m_format)) : m_nullText);
}

PropertyGridEditor* PropertyGridDateItem::createEditor(QWidget* parent)
{
    return new PropertyGridDateEditor(this, QtDateFormat(m_format), parent);
}

void PropertyGridDateItem::setEditorData(PropertyGridEditor* editor) const
{
    auto* dates = qobject_cast<PropertyGridDateEditor*>(editor);
    if (!dates)
        return;
    // This day is only displayed: m_date stays null until takeEditorData stores a picked day.
    const QDate shown = m_date.isValid() ? m_date.date() : QDate::currentDate();
    dates->dateEdit()->setDate(shown);
    // A null date opens on today; leaving it so is no change.
    dates->dateEdit()->setProperty("shownDate", shown);
}

bool PropertyGridDateItem::takeEditorData(PropertyGridEditor* editor)
{
    auto* dates = qobject_cast<PropertyGridDateEditor*>(editor);
    if (!dates)
        return false;
    const QDate picked = dates->dateEdit()->date();
    // The property carries the day that setEditorData put into the field, so that an untouched
    // editor leaves the item as it is.
    if (picked == dates->dateEdit()->property("shownDate").toDate())
        return false;
    // A picked day keeps the time of day the item had.
    setDate(QDateTime(picked, m_date.isValid() ? m_date.time() : QTime(0, 0)));
    return true;
}
