#pragma once

#include <QBrush>
#include <QColor>
#include <QString>

class ProfileStore;

/// A colour as the profile keeps it: 0x00BBGGRR, red in the low byte.
using Colorref = quint32;

QColor ColorFromColorref(Colorref value);
Colorref ColorrefFromColor(const QColor& color);

/// The colours of one kind of row. The profile values are converted to
/// brushes once, when they are set, not for every painted cell.
class ListColourRecord final
{
public:
    ListColourRecord(Colorref back, Colorref text);

    Colorref back() const { return m_back; }
    Colorref text() const { return m_text; }
    void set(Colorref back, Colorref text);

    const QBrush& backBrush() const { return m_backBrush; }
    const QBrush& textBrush() const { return m_textBrush; }

private:
    Colorref m_back;
    Colorref m_text;
    QBrush m_backBrush;
    QBrush m_textBrush;
};

/// The three row records of a list (odd, even and special rows) and their
/// six entries in a list's profile section.
struct ListColours
{
    ListColourRecord odd{0xFFEBEB, 0x000000};
    ListColourRecord even{0xFFFFFF, 0x000000};
    ListColourRecord special{0xEBEBFF, 0x000000};

    /// Reads the six entries; missing ones give the defaults of a list view.
    void load(const ProfileStore& store, const QString& section);
    void save(ProfileStore& store, const QString& section) const;
};

// The six entries of a list's section.
inline constexpr char16_t kRowTextOddKey[] = u"Row Text Odd";
inline constexpr char16_t kRowTextEvenKey[] = u"Row Text Even";
inline constexpr char16_t kRowTextSpecialKey[] = u"Row Text Special";
inline constexpr char16_t kRowBackOddKey[] = u"Row Back Odd";
inline constexpr char16_t kRowBackEvenKey[] = u"Row Back Even";
inline constexpr char16_t kRowBackSpecialKey[] = u"Row Back Special";
