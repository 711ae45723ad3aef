#pragma once

#include <QString>

// Links to pages of the product web site: the site's base address, a page
// name and the version of this build.

/// The site's address built from its three hidden parts, followed by
/// "&page=". Built anew on every call.
QString GetSiteBaseUrl();
/// Appends the page name, "&version=", the version code and the version
/// stamp without its dots to `url` (which holds the base address).
void BuildSitePageUrl(const QString& page, QString& url);

QString GetUpdatePageUrl(); // page "update"
QString GetHomePageUrl();   // page "home"
QString GetDocsPageUrl();   // page "docs"
QString GetExtrasPageUrl(); // page "more"
QString GetCHomePageUrl();  // page "chome"
