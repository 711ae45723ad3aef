#pragma once

#include <QString>
#include <QStringList>

class OleDateTime;

/// True for the click-through address of a search engine's paid listing:
/// the address holds the host of one of three search engines together with
/// that engine's advertising marker (letters compared without regard to case).
bool IsAdClickUrl(const QString& url);

/// Reads a site-information reply in XML: the links-in count
/// (<LINKSIN NUM="...">), the popularity rank (the first TEXT="..." after
/// <POPULARITY URL="...) and the creation date (<CREATED DATE="dd-Mon-yyyy">).
/// Every output starts cleared (the counts 0, the date null, the list
/// empty); the third number and the list are never filled. True when at
/// least one of the three elements was found.
bool ParseSiteInfoReply(const QString& reply, int& linksIn, int& rank, int& thirdNumber,
                        OleDateTime& created, QStringList& list);
