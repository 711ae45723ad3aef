#pragma once

#include <QString>

/// The running requests of a registrar: those whose tag holds "APIWHOIS_"
/// or "APIWHOIS_LIST_" followed by the name in upper case.
int CountRunningApiRequests(const QString& registrar);
/// True while the registrar runs fewer requests than "API Profiles"/<name>
/// " Connection Count" (1..20, default 1; always 1 for Dynadot). A value out
/// of range is written back as 1.
bool IsUnderApiConnectionLimit(const QString& registrar);
