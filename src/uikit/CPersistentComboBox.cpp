#include "uikit/CPersistentComboBox.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"

#include <QLineEdit>

namespace {

const QString kCount = QStringLiteral("Count");
const QString kSelection = QStringLiteral("Selection");
constexpr int kMinimumContentsLength = 24;

} // namespace

CPersistentComboBox::CPersistentComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // The list keeps its own order; typed text is placed by MoveToTop.
    setInsertPolicy(QComboBox::NoInsert);
    // Its width does not follow the entries: a long remembered one would
    // widen the dialog that holds the box past the screen.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(kMinimumContentsLength);
}

CPersistentComboBox::~CPersistentComboBox()
{
    if (!m_section.isEmpty())
        SaveList();
}

void CPersistentComboBox::Init(const QString& section, int maximum, bool trim)
{
    m_section = section;
    m_maximum = maximum;
    m_trim = trim;
    if (!m_section.isEmpty())
        LoadList();
}

bool CPersistentComboBox::AddEntry(QString& text)
{
    if (m_trim)
        text = text.trimmed();
    if (text.isEmpty())
        return false;
    if (text.compare(QStringLiteral("<clear>"), Qt::CaseInsensitive) == 0) {
        ClearList();
        return false;
    }
    MoveToTop(text);
    return true;
}

void CPersistentComboBox::LoadList()
{
    const auto store = ProfileRegistry::application();
    // The list never holds more than one entry beyond its limit; a larger
    // stored count (a damaged or hand-edited profile) reads no further.
    const int count = qBound(0, store->readInt(m_section, kCount, 0), m_maximum + 1);
    clear();
    for (int i = 1; i <= count; ++i) {
        QString entry = store->readString(m_section, QString::number(i));
        if (m_trim)
            entry = entry.trimmed();
        if (!entry.isEmpty())
            addItem(entry);
    }
    const QString selection = store->readString(m_section, kSelection);
    if (!selection.isEmpty())
        setEditText(selection);
}

bool CPersistentComboBox::MoveToTop(const QString& text)
{
    const QString entry = m_trim ? text.trimmed() : text;
    if (m_section.isEmpty() || entry.isEmpty())
        return false;
    const int found = findText(entry, Qt::MatchFixedString);
    if (found >= 0)
        removeItem(found);
    else if (count() > m_maximum)
        removeItem(count() - 1);
    insertItem(0, entry);
    setCurrentIndex(0);
    return true;
}

void CPersistentComboBox::ClearList()
{
    const auto store = ProfileRegistry::application();
    const int stored = store->readInt(m_section, kCount, 0);
    store->writeInt(m_section, kCount, 0);
    for (int i = 1; i <= stored; ++i)
        store->removeKey(m_section, QString::number(i));
    // Emptying the list must not take the typed word out of the edit field.
    const QString typed = currentText();
    clear();
    setEditText(typed);
}

void CPersistentComboBox::SaveList()
{
    const QString text = currentText();
    if (!text.isEmpty())
        MoveToTop(text);
    const auto store = ProfileRegistry::application();
    store->writeString(m_section, kSelection, text);
    for (int i = 0; i < count(); ++i)
        store->writeString(m_section, QString::number(i + 1), itemText(i));
    store->writeInt(m_section, kCount, count());
}
