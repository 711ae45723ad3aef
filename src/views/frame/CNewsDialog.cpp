/*
 * Shows a news text with an optional link below it in a modeless window. setNews stores the three
 * strings, and ShowNews copies them into the widgets; InitContent calls ShowNews once while the
 * window is being set up. A click on the link label reaches OpenLink through an event filter, and
 * the address is checked there, at the moment of opening, rather than when it is stored.
 */
#include "views/frame/CNewsDialog.h"

#include "foundation/HiddenText.h"
#include "foundation/OpenUrlInBrowser.h"
#include "uikit/CReadOnlyEdit.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace {

/// Sends a click of the link label to the dialog.
class LinkClick final : public QObject
{
public:
    // The dialog is also the QObject parent, so it deletes the filter and the reference lasts as
    // long as the filter is in use.
    explicit LinkClick(CNewsDialog& dialog) : QObject(&dialog), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Acts on the release of the left button; other events go on to the label. Returning true
        // keeps the handled release from the label.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_dialog.OpenLink();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CNewsDialog& m_dialog;
};

} // namespace

CNewsDialog::CNewsDialog(QWidget* parent)
    : CModelessDlg(parent), m_edit(new CReadOnlyEdit(this)), m_link(new QLabel(this))
{
    setObjectName(QStringLiteral("ProductNews"));
    setWindowTitle(tr("Product News"));
    m_edit->setObjectName(QStringLiteral("NewsText"));
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The link's text comes from the network: never read as markup.
    m_link->setTextFormat(Qt::PlainText);
    // A placeholder until ShowNews puts the stored link text here.
    m_link->setText(tr("Click Here"));
    m_link->setCursor(Qt::PointingHandCursor);
    QFont font = m_link->font();
    font.setUnderline(true);
    m_link->setFont(font);
    m_link->installEventFilter(new LinkClick(*this));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNewsDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_link);
    layout->addWidget(buttons);
    resize(460, 320);
}

CNewsDialog::~CNewsDialog() = default;

// The unnamed int belongs to the base class's signature and has no effect here.
bool CNewsDialog::CreateModeless(QWidget* owner, bool show, int)
{
    return CreateAndShow(owner, show);
}

bool CNewsDialog::InitContent()
{
    m_edit->SetColors(0x000000, 0xFFFFFF);
    m_edit->document()->setDocumentMargin(12);
    // Shows what setNews has stored so far, so call setNews before the window is created.
    ShowNews();
    return true;
}

// Changes no widget. When the window is already open, call ShowNews afterwards to make the new
// text visible.
void CNewsDialog::setNews(const QString& text, const QString& linkAddress, const QString& linkText)
{
    m_newsText = text;
    m_linkAddress = linkAddress;
    m_linkText = linkText;
}

void CNewsDialog::ShowNews()
{
    // The caption names the placement section: the product title it is.
    setWindowTitle(GetProductTitle());
    m_edit->setPlainText(m_newsText);
    m_link->setText(m_linkText);
    m_link->setToolTip(m_linkAddress);
    // News without an address shows no link, even if a link text was given.
    m_link->setVisible(!m_linkAddress.isEmpty());
}

void CNewsDialog::OpenLink()
{
    // Strict parsing turns down malformed addresses instead of repairing them. The host test is
    // needed besides the scheme test: "http:news" has a permitted scheme but no host, so nothing
    // opens. Failure is silent.
    const QUrl url(m_linkAddress.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return;
    OpenUrlInBrowser(m_linkAddress.trimmed());
}
