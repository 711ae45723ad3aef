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
    m_pendingFirst = qMax(first, 0);
    // Sizes given before the first layout only count as proportions: the
    // first pane would take nearly everything. They wait for the real size.
    if (isVisible())
        applyPendingSizes();
}

void CTWSplitterWnd::showEvent(QShowEvent* event)
{
    QSplitter::showEvent(event);
    applyPendingSizes();
}

void CTWSplitterWnd::applyPendingSizes()
{
    if (m_pendingFirst < 0 || count() != 2)
        return;
    const int total = qMax((orientation() == Qt::Vertical ? height() : width()) - handleWidth(), 0);
    const int first = qMin(m_pendingFirst, total);
    m_pendingFirst = -1;
    setSizes({first, total - first});
    Q_EMIT paneSizesApplied();
}

void CTWSplitterWnd::SavePaneSizes()
{
    if (count() != 2)
        return;
    const bool rows = orientation() == Qt::Vertical;
    const QString& section = rows ? m_rowSection : m_columnSection;
    // Sizes never applied are still the stored ones.
    if (section.isEmpty() || m_pendingFirst >= 0)
        return;
    const QList<int> now = sizes();
    // A splitter that was never laid out has no sizes worth keeping.
    if (now.value(0) + now.value(1) <= 0)
        return;
    const int first = now.value(0, -1);
    if (first >= 0)
        ProfileRegistry::application()->writeInt(section, rows ? kHeight : kWidth, first);
}
