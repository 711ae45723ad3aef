#pragma once

#include "uikit/propertygrid/PropertyGridItem.h"

#include <QDateTime>

/// A date item, shown in a day/month/year format given the way strftime
/// spells it ("%d/%m/%Y"); a null date shows the null text ("-").
class PropertyGridDateItem final : public PropertyGridItem
{
public:
    PropertyGridDateItem(const QString& caption, const QDateTime& date = QDateTime(),
                         const QString& description = QString());
    ~PropertyGridDateItem() override;

    /// The date; an invalid QDateTime for a null date.
    const QDateTime& date() const { return m_date; }
    void setDate(const QDateTime& date);
    void setNullDate() { setDate(QDateTime()); }
    bool isNullDate() const { return !m_date.isValid(); }
    void setDateFormat(const QString& strftimeFormat);
    void setNullText(const QString& text);

    /// Reads a text in the item's format; anything else is a null date.
    void setValue(const QString& value) override;
    PropertyGridEditor* createEditor(QWidget* parent) override;
    void setEditorData(PropertyGridEditor* editor) const override;
    bool takeEditorData(PropertyGridEditor* editor) override;

    /// The Qt form of a strftime date format (%d %m %Y %y %H %M %S %%).
    static QString QtDateFormat(const QString& strftimeFormat);

private:
    void show();

    QDateTime m_date;
    QString m_format = QStringLiteral("%m/%d/%Y");
    QString m_nullText = QStringLiteral("-");
};
