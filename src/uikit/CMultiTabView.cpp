/*
 * Hosts child views as the pages of a tab control that fills the widget. OnCreate is separate from
 * the constructor because a virtual CreateTabs called there would not reach the subclass. A
 * subclass adds pages through AddView, and OnInitialUpdate later passes the update on to the pages
 * that are document views. Tab icons come from the list CreateImageList builds, so that has to run
 * before the pages that want one.
 */
#include "uikit/CMultiTabView.h"

#include "uikit/DocumentView.h"
#include "uikit/list/ListFrameServices.h"

#include <QPainter>
#include <QPixmap>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QIcon pageImage()
{
    QPixmap picture(16, 16);
    // A new QPixmap has undefined content, so it is cleared before drawing.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(Qt::white);
    painter.drawRect(3, 1, 10, 13);
    // Draws four text lines, at y 4, 6, 8 and 10.
    for (int y = 4; y <= 11; y += 2)
        painter.drawLine(5, y, 11, y);
    return QIcon(picture);
}

QIcon magnifierImage()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 1.6));
    painter.setBrush(QColor(200, 225, 255));
    painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    painter.setPen(QPen(QColor(60, 60, 60), 2.4));
    painter.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
    return QIcon(picture);
}

} // namespace

CMultiTabView::CMultiTabView(QWidget* parent) : QWidget(parent), m_tabs(new QTabWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs->setObjectName(QStringLiteral("tabControl%1").arg(kTabControlId));
    layout->addWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // Inserting the first tab makes it current and emits this signal; m_adding keeps that from
        // reaching the subclass as a user's choice.
        if (!m_adding && index >= 0)
            OnTabChanged(index);
    });
}

CMultiTabView::~CMultiTabView() = default;

int CMultiTabView::OnCreate()
{
    CreateTabs();
    ApplyTheme();
    return 0;
}

int CMultiTabView::CreateTabs()
{
    return 0;
}

void CMultiTabView::OnTabChanged(int) {}

void CMultiTabView::OnInitialUpdate()
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (auto* view = dynamic_cast<DocumentView*>(m_tabs->widget(i)))
            view->OnInitialUpdate();
}

QWidget* CMultiTabView::AddView(const std::function<QWidget*(QWidget* parent)>& create,
                                const QString& caption, int image)
{
    QWidget* page = nullptr;
    try {
        page = create ? create(m_tabs) : nullptr;
    } catch (...) {
        // A factory that throws is treated like one that returns null: no tab is added.
        page = nullptr;
    }
    if (!page)
        return nullptr;
    const int index = m_tabs->count();
    // The index is the tab count before insertion, so the third page gets 0xE902.
    page->setProperty("controlId", kFirstPageId + index);
    // An image number outside the list, or an empty list, gives a tab without an icon.
    const QIcon icon = image >= 0 && image < m_images.size() ? m_images.at(image) : QIcon();
    m_adding = true;
    m_tabs->insertTab(index, page, icon, caption);
    m_adding = false;
    return page;
}

bool CMultiTabView::CreateImageList()
{
    m_images.clear();
    // Fills every slot with an empty icon first, so that the two assignments below have valid
    // indexes.
    for (int i = 0; i < kImageCount; ++i)
        m_images << QIcon();
    m_images[kPageImage] = pageImage();
    m_images[kMagnifierImage] = magnifierImage();
    m_tabs->setIconSize(QSize(16, 16));
    return true;
}

void CMultiTabView::ApplyTheme()
{
    const ListFrameServices* frame = ListFrameServices::current();
    // A negative appearance counts as none, and both members then keep their earlier values.
    if (!frame || frame->tabAppearance() < 0)
        return;
    m_appearance = frame->tabAppearance();
    m_colorSet = frame->tabColorSet();
}
