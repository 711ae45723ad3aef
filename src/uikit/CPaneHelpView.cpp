/*
 * Shows a fixed HTML page and swaps the part inside its body tags for one help topic at a time.
 * ShowTopic cuts the topic out of the topic text by plain string search and passes it to SetBody,
 * which stores it and lets SetHtmlBody splice it into the page. Page and topic text are kept once
 * read, so later topics need no further loading.
 */
#include "uikit/CPaneHelpView.h"

#include "foundation/HiddenText.h"
#include "foundation/OpenUrlInBrowser.h"
#include "foundation/ProgramResources.h"

#include <QFile>
#include <QUrl>

namespace {

const QString kBodyOpen = QStringLiteral("<body>");
const QString kBodyClose = QStringLiteral("</body>");
const QString kNoTopic = QStringLiteral("<p>Help Not Available for this Topic</p>");

/// Removes the characters of comment tags written around keys ("<!--",
/// "-->") from both ends of a topic.
QString trimTagCharacters(const QString& text)
{
    const auto isTagChar = [](QChar c) {
        return c == u'<' || c == u'>' || c == u'-' || c == u'!';
    };
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isTagChar(text[first]))
        ++first;
    while (last > first && isTagChar(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

} // namespace

static QString loadPage()
{
    // Qt needs this call when resources sit in a static library, and it must come before the file
    // is opened.
    Q_INIT_RESOURCE(uikit);
    QFile file(ResourcePath(QString::number(CPaneHelpView::kPageResource), QStringLiteral("HTML")));
    // An unreadable page still yields both body tags, so SetHtmlBody has a place to insert the
    // topic.
    if (!file.open(QIODevice::ReadOnly))
        return kBodyOpen + kBodyClose;
    return QString::fromUtf8(file.readAll());
}

CPaneHelpView::CPaneHelpView(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("quickHelp"));
    // The pane never follows a link itself: the browser opens web links, and
    // any other scheme is refused there.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this,
            [](const QUrl& url) { OpenUrlInBrowser(url.toString()); });
}

CPaneHelpView::~CPaneHelpView() = default;

void CPaneHelpView::OnInitialUpdate()
{
    m_page = loadPage();
    SetBody(QStringLiteral("<h4>%1</h4>").arg(GetProductTitle().toHtmlEscaped()));
}

void CPaneHelpView::SetBody(const QString& html)
{
    m_body = html;
    SetHtmlBody();
}

bool CPaneHelpView::SetHtmlBody()
{
    if (m_page.isEmpty())
        m_page = loadPage();
    // The opening tag must be written without attributes to be found; letter case does not matter.
    const qsizetype open = m_page.indexOf(kBodyOpen, 0, Qt::CaseInsensitive);
    const qsizetype close = m_page.lastIndexOf(kBodyClose, -1, Qt::CaseInsensitive);
    if (open < 0 || close < open)
        return false;
    const qsizetype start = open + kBodyOpen.size();
    // m_page itself stays unchanged, so each body replaces the page's own text and not the
    // previous topic.
    setHtml(m_page.left(start) + m_body + m_page.mid(close));
    return true;
}

void CPaneHelpView::SetTopicResource(int resourceId)
{
    // Emptying the text makes the next ShowTopic load the new resource; setting the same number
    // again keeps what was read.
    if (resourceId != m_topicResource)
        m_topics.clear();
    m_topicResource = resourceId;
}

bool CPaneHelpView::ShowTopic(const QString& key)
{
    if (m_topics.isEmpty()) {
        Q_INIT_RESOURCE(uikit);
        LoadTextResource(QString::number(m_topicResource), m_topics);
    }
    const QString wanted = key.isEmpty() ? QStringLiteral("[[na]]") : key;
    const qsizetype at = m_topics.isEmpty() ? -1 : m_topics.indexOf(wanted);
    if (at < 0) {
        SetBody(kNoTopic);
        return false;
    }
    // For the key "[[a]]" in "[[a]]Hi[[end]]" this leaves "Hi[[end]]", cut to "Hi" below; without
    // an end mark the topic runs to the end of the text.
    QString topic = m_topics.mid(at + wanted.size());
    const qsizetype end = topic.indexOf(QStringLiteral("[[end]]"));
    if (end >= 0)
        topic.truncate(end);
    SetBody(trimTagCharacters(topic));
    return true;
}
