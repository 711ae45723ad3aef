/*
 * Builds the detail tabs: two raw text pages that differ only in their mode, and the editable
 * details page. Each page is made by a factory that attaches it to the document, after which it
 * follows the document's updates by itself. The view keeps pointers to the pages for its accessors
 * and adds a status line above the tabs.
 */
#include "views/detail/CKestravaView.h"

#include "domaindata/CKestravaDoc.h"
#include "views/detail/CDomainPropertyView.h"
#include "views/detail/CRawWhoisDataView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTabWidget>

namespace {

constexpr int kTabAppearance = 6;

} // namespace

CKestravaView::CKestravaView(CKestravaDoc* document, QWidget* parent)
    : CMultiTabView(parent), m_document(document), m_status(new QLabel(this))
{
    m_status->setObjectName(QStringLiteral("detailStatusLine"));
    // Plain text keeps Qt from reading angle brackets in a status text as markup.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setContentsMargins(6, 2, 6, 2);
    m_status->hide();
    // The cast relies on the base class having set a box layout already; index 0 puts the line
    // above the tabs.
    static_cast<QBoxLayout*>(layout())->insertWidget(0, m_status);
}

CKestravaView::~CKestravaView() = default;

int CKestravaView::CreateTabs()
{
    CreateImageList();
    QTabWidget* tabs = tabControl();
    tabs->setDocumentMode(true);
    tabs->setUsesScrollButtons(true);
    tabs->setElideMode(Qt::ElideNone);
    setAppearance(kTabAppearance);

    CKestravaDoc* doc = m_document;
    // Returns a page factory for one mode. The mode is set before the document is attached,
    // because the page reads it whenever it builds its text.
    const auto rawPage = [doc](int mode) {
        return [doc, mode](QWidget* parent) -> QWidget* {
            auto* page = new CRawWhoisDataView(parent);
            page->setMode(mode);
            page->SetDocument(doc);
            return page;
        };
    };
    // The static casts hold only as long as each factory creates the class named here; a factory
    // that makes another page needs its cast changed too.
    m_registry = static_cast<CRawWhoisDataView*>(
        AddView(rawPage(CRawWhoisDataView::RegistryText), tr("Raw Registry Data"), kPageImage));
    m_registrar = static_cast<CRawWhoisDataView*>(
        AddView(rawPage(CRawWhoisDataView::RegistrarText), tr("Raw Registrar Data"), kPageImage));
    m_details = static_cast<CDomainPropertyView*>(AddView(
        [doc](QWidget* parent) -> QWidget* {
            auto* page = new CDomainPropertyView(parent);
            page->SetDocument(doc);
            return page;
        },
        tr("Details / Edit"), kMagnifierImage));
    return 0;
}

void CKestravaView::ApplyTheme() {}

void CKestravaView::setStatusLine(const QString& text)
{
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
}

QString CKestravaView::statusLine() const
{
    return m_status->text();
}
