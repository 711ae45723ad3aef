/*
 * Converts between packed colour numbers and QColor, and moves a list's row colours to and from a
 * profile section. Each record holds its numbers beside brushes built from them; load fills the
 * records through set, and save writes the numbers back, so the brushes are never stored.
 */
#include "uikit/list/ListColourRecord.h"

#include "platform/ProfileStore.h"

namespace {

Colorref readColour(const ProfileStore& store, const QString& section, const char16_t* key,
                    Colorref fallback)
{
    // The store deals in int, so the value is cast on the way in and out; the bits survive both
    // casts.
    return Colorref(store.readInt(section, QString::fromUtf16(key), int(fallback)));
}

void writeColour(ProfileStore& store, const QString& section, const char16_t* key, Colorref value)
{
    store.writeInt(section, QString::fromUtf16(key), int(value));
}

} // namespace

QColor ColorFromColorref(Colorref value)
{
    // The default odd background 0xFFEBEB gives red 0xEB, green 0xEB and blue 0xFF, a light blue.
    // The top byte is ignored.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

Colorref ColorrefFromColor(const QColor& color)
{
    return Colorref(color.red()) | (Colorref(color.green()) << 8) | (Colorref(color.blue()) << 16);
}

ListColourRecord::ListColourRecord(Colorref back, Colorref text)
{
    set(back, text);
}

void ListColourRecord::set(Colorref back, Colorref text)
{
    m_back = back;
    m_text = text;
    // Both brushes are rebuilt whenever the numbers change; painting code would otherwise show the
    // old colours.
    m_backBrush = QBrush(ColorFromColorref(back));
    m_textBrush = QBrush(ColorFromColorref(text));
}

void ListColours::load(const ProfileStore& store, const QString& section)
{
    // Fallbacks come from a fresh object, not from the current members, so loading another section
    // does not carry over colours from the one before.
    const ListColours defaults;
    odd.set(readColour(store, section, kRowBackOddKey, defaults.odd.back()),
            readColour(store, section, kRowTextOddKey, defaults.odd.text()));
    even.set(readColour(store, section, kRowBackEvenKey, defaults.even.back()),
             readColour(store, section, kRowTextEvenKey, defaults.even.text()));
    special.set(readColour(store, section, kRowBackSpecialKey, defaults.special.back()),
                readColour(store, section, kRowTextSpecialKey, defaults.special.text()));
}

void ListColours::save(ProfileStore& store, const QString& section) const
{
    writeColour(store, section, kRowTextOddKey, odd.text());
    writeColour(store, section, kRowTextEvenKey, even.text());
    writeColour(store, section, kRowTextSpecialKey, special.text());
    writeColour(store, section, kRowBackOddKey, odd.back());
    writeColour(store, section, kRowBackEvenKey, even.back());
    writeColour(store, section, kRowBackSpecialKey, special.back());
}
