#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CGenericTableData;

/// Reads a legacy record file (".kqz") and appends a row for each record
/// whose domain no row holds exactly, each with the SID `takeSid` hands out. With a category list
/// the records' categories become flag columns and new names join the list. Archive errors are
/// reported with the class library's texts; the records read before one are still added. The rows
/// added; 0 when the file cannot be opened.
int ImportLegacyRecords(const QString& path, CGenericTableData& table, QStringList* categories,
                        const std::function<quint32()>& takeSid);
