#pragma once

#include "foundation/TextHelpers.h"
#include "uikit/list/ListRowsText.h"
#include "uikit/list/RowRange.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

/// The texts the domain list's copy, export, find and delete commands are
/// made of, worked out from cell texts alone so that they can be checked
/// without a window.

/// Appends one line per row (rows in the order given): the cells of
/// `columns` joined by `separator`, every field quoted as CSV needs (an empty
/// field too), a column of -1 adding nothing but its separator. A non-empty
/// `linefeeds` replaces every CR LF and then every LF inside a cell. Each
/// line ends with CR LF. Returns the rows written; `progress` may stop early.
int BuildRowsText(QString& out, const QList<int>& columns, const std::vector<RowRange>& rows,
                  const QString& separator, const QString& linefeeds, const ListCellReader& cell,
                  const ListRowsProgress& progress = {});

/// Text made safe inside an XML element: "&", "<" and ">" escaped, and
/// every character XML 1.0 does not allow replaced by a space.
QString EscapeXmlText(const QString& text);
/// One record of the raw whois export (element "rawwhois") or of the zone
/// export (element "zonedata"); the domain and the text are escaped.
QString DomainXmlRecord(const QString& domain, const QString& element, const QString& text);
/// The whole export document around the records.
QString DomainXmlDocument(const QString& records);

/// A find pattern turned into the comparison it asks for.
struct FindPattern
{
    MatchMode mode = MatchMode::Contains;
    int number = 0;
    QChar op = u'=';
    QString needle;
};
/// "*shop" ends the first label, "web*" starts the text, "#5", "#<7", "#>10"
/// compare the first label's length; anything else, and every pattern of
/// one character, is searched as contained anywhere.
FindPattern ParseFindPattern(const QString& pattern);
bool MatchesFindPattern(const FindPattern& pattern, const QString& cellText);
/// The first matching row after `firstSelected` (-1: from the top), going
/// round to the top and ending at `firstSelected` itself; -1 when none.
int FindNextMatchingRow(const FindPattern& pattern, int rowCount, int firstSelected,
                        const std::function<QString(int row)>& cellText);

/// The question asked before deleting the named domains.
QString DeleteDomainsQuestion(const QStringList& names);

/// The address a double-click opens: the template (empty: "http://www.{D}")
/// with every "{D}" and "{d}" replaced by the domain. Only a well-formed
/// http or https address with a host is returned; anything else gives an
/// invalid URL.
QUrl CustomDoubleClickUrl(const QString& urlTemplate, const QString& domain);
