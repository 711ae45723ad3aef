#include "uikit/CTWSplitterWnd.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"

namespace {

const QString kHeight = QStringLiteral("Height");
const QString kWidth = QStringLiteral("Width");
constexpr int kDefaultPaneSize = 200;

} // namespace

CTWSplitterWnd::CTWSplitterWnd(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
{
    SetProfileKey(QStringLiteral("Splitter"));
    setFrameShape(QFrame::NoFrame);
    setChildrenCollapsible(true);
}

CTWSplitterWnd::~CTWSplitterWnd()
{
    // The panes still exist here; they go with the base class.
    SavePaneSizes();
}

void CTWSplitterWnd::SetProfileKey(const QString& key)
{
    m_rowSection = key + QStringLiteral("-Row");
    m_columnSection = key + QStringLiteral("-Column");
}

int CTWSplitterWnd::rowCount() const
{
    return orientation() == Qt::Vertical ? count() : 1;
}

int CTWSplitterWnd::columnCount() const
{
    return orientation() == Qt::Horizontal ? count() : 1;
}

void CTWSplitterWnd::LoadPaneSizes()
{
    if (count() != 2)
        return;
    const bool rows = orientation() == Qt::Vertical;
    const QString& section = rows ? m_rowSection : m_columnSection;
    const QString& key = rows ? kHeight : kWidth;
    const int first = section.isEmpty()
                          ? kDefaultPaneSize
                          : ProfileRegistry::application()->readInt(section, key, kDefaultPaneSize);
    const int total = rows ? height() : width();
    // Before the first layout the total is unknown; the second pane then
    // takes whatever the layout gives it.
    const int second = qMax(total - first - handleWidth(), 1);
    setSizes({qMax(first, 0), second});
}

void CTWSplitterWnd::SavePaneSizes()
{
    if (count() != 2)
        return;
    const bool rows = orientation() == Qt::Vertical;
    const QString& section = rows ? m_rowSection : m_columnSection;
    if (section.isEmpty())
        return;
    const QList<int> now = sizes();
    // A splitter that was never laid out has no sizes worth keeping.
    if (now.value(0) + now.value(1) <= 0)
        return;
    const int first = now.value(0, -1);
    if (first >= 0)
        ProfileRegistry::application()->writeInt(section, rows ? kHeight : kWidth, first);
}
