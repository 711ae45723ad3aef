/*
 * Turns the document's state into the text of one raw whois page. Each update passes through
 * textFor, which picks a stored reply, a hint for the user or no change at all, and then through
 * show, which evens out the line ends and sets the text only if it differs from the last one. The
 * mode, registry or registrar, selects which reply is fetched and which hint stands in for a
 * missing one.
 */
#include "views/FollowDocumentUpdates.h"
#include "views/detail/CRawWhoisDataView.h"

#include "domaindata/CKestravaDoc.h"
#include "platform/RegistryProfile.h"
#include "views/domainlist/CDomainListView.h"

#include <optional>

namespace {

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The document's selection can also hold the fixed texts for several domains or for none; these
// are no names to look up.
bool isOneDomain(const QString& selected)
{
    return !selected.trimmed().isEmpty() &&
           !sameText(selected, CDomainListView::MultipleSelectedText()) &&
           !sameText(selected, CKestravaDoc::NoDomainSelectedText());
}

} // namespace

QString CRawWhoisDataView::EmptyProjectText()
{
    return QStringLiteral("\n\n****\n\nUse the 'Add Domains' or 'Import Domains' buttons to add "
                          "domain names to the list.\n\nThen use one of the 'Lookup' options to "
                          "check the domains.");
}

QString CRawWhoisDataView::NoRegistryText()
{
    return QStringLiteral("This domain has not yet been checked (or there was a problem with the "
                          "whois lookup).\n\nPlease use one of the 'Lookup' options to do a whois "
                          "lookup of the domain.");
}

QString CRawWhoisDataView::NoRegistrarText()
{
    return QStringLiteral("This domain has not been checked or it has no separate registrar "
                          "whois data.\n\nOnly some TLDs and ccTLDs (COM, NET, TV...) have "
                          "different registrar and registry whois records.");
}

CRawWhoisDataView::CRawWhoisDataView(QWidget* parent) : CReadOnlyEditView(parent)
{
    setBackgroundColour(Qt::white);
}

CRawWhoisDataView::~CRawWhoisDataView() = default;

void CRawWhoisDataView::SetDocument(CKestravaDoc* document)
{
    FollowDocumentUpdates(this, m_document, document);
}

void CRawWhoisDataView::OnInitialUpdate()
{
    OnUpdate(ViewUpdateHint::All, 0);
    setViewportMargins(12, 0, 12, 0);
}

void CRawWhoisDataView::OnUpdate(ViewUpdateHint hint, qint64 number)
{
    // No value means that the page stays as it is, whereas an empty string clears it.
    if (std::optional<QString> text = textFor(hint, number))
        show(std::move(*text));
}

std::optional<QString> CRawWhoisDataView::textFor(ViewUpdateHint hint, qint64 number)
{
    // Without a document the page is cleared rather than kept, so no text of a former document
    // stays.
    if (!m_document)
        return QString();
    CKestravaDoc& doc = *m_document;
    if (doc.viewMode() != 0) {
        // The domain finder's list, in its own mode.
        if (doc.finderData().GetSize() == 0)
            return EmptyProjectText();
        const QString selected = doc.GetSelectedFinderDomain();
        // The number is an entry of the finder's list here, not a row of the domain table; an
        // entry other than the selected one leaves the page alone.
        if (hint == ViewUpdateHint::FinderEntry &&
            !sameText(doc.GetFinderFieldText(int(number), QStringLiteral("Domain")), selected))
            return std::nullopt;
        return doc.GetFinderRawWhois(selected, QStringLiteral("Raw Whois"));
    }
    // Comes before the look at the selection, so an empty project shows its instructions whatever
    // the document holds as selected.
    if (doc.domainData().GetRowCount() == 0)
        return EmptyProjectText();
    const QString selected = doc.domainData().GetPivot();
    // A row update counts only if that row shows the selected domain. Other hints carry no row to
    // compare and go on to rebuild the text.
    if (hint == ViewUpdateHint::Row) {
        QString rowDomain;
        doc.GetCellDisplayText(int(number), QStringLiteral("Domain"), rowDomain);
        if (!sameText(rowDomain, selected))
            return std::nullopt;
    }
    if (!isOneDomain(selected))
        return QString();
    const QString whois = doc.GetRawWhoisText(selected, m_mode, true);
    // Returns before the heading is added, so the hint for a missing reply never gets a "[Raw
    // Whois Data For: ...]" line.
    if (whois.isEmpty())
        return m_mode == RegistrarText ? NoRegistrarText() : NoRegistryText();
    if (GetProfileInt(QStringLiteral("Settings"),
                      QStringLiteral("Append Domain Name To Raw Whois Text"), 0) != 0)
        return QStringLiteral("[Raw Whois Data For: %1]\n\n").arg(selected) + whois;
    return whois;
}

void CRawWhoisDataView::show(QString text)
{
    // CR LF, lone CR and LF all end a line; one line break frames the text.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Trimming before framing gives the same border to every text: "\n\nabc\n" and "abc" both
    // become "\nabc\n", while blank text stays empty.
    text = text.trimmed();
    if (!text.isEmpty())
        text = QLatin1Char('\n') + text + QLatin1Char('\n');
    // An unchanged text keeps the selection and the scroll position.
    if (text == m_shown)
        return;
    // Holds the framed form, the same form the comparison above uses.
    m_shown = text;
    setPlainText(text);
}
