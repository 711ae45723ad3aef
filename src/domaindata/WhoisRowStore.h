#pragma once

#include "foundation/OleVariant.h"

#include <QString>

#include <vector>

class CBINDomainManagerData;
class WhoisTextReader;
struct WhoisRowValues;

/// Stores whois and RDAP replies into the rows of a domain table and fills
/// the registration columns from them.
///
/// A registry reply (kind 1) and a registrar reply (kind 2) write the same
/// columns, so that the registrar's values win where it has any and the
/// registry's stay where it has none: a registry reply writes every text
/// column (empty when nothing was found), a registrar reply only the values
/// it found; dates are written only when found. A failed lookup is recorded
/// in "Lookup Failure" without touching the last good reply, the values
/// read from it or the lookup time.
class WhoisRowStore final
{
public:
    /// Which raw text of a row is meant.
    enum RawWhoisKind
    {
        Combined = 0,
        Registry = 1,
        Registrar = 2,
        RegistrarElseRegistry = 3,
        RegistryElseRegistrar = 4,
    };

    WhoisRowStore(CBINDomainManagerData& table, WhoisTextReader& reader);

    /// Stores the reply of kind 1 or 2 into the row, stamps "Lookedup",
    /// parses it and compares it with the previous reply of the same kind.
    /// 0 when stored; -1 for a row outside the table, a write-protected row
    /// or another kind (the row is then left as it was). A reply in which
    /// none of the row's values is found and that does not say the domain
    /// is free (a failure text, a refusal, an error page) is recorded as a
    /// failed lookup instead.
    int StoreWhoisText(int row, const QString& reply, const QString& server, int kind);
    /// Records a failed lookup of the kind: "Lookup Failure" says why and
    /// "Lookup Failed At" when; the raw texts, the values and "Lookedup"
    /// stay, so the domain is due for another lookup after the retry delay.
    /// 0 when recorded, -1 as for `StoreWhoisText`.
    int StoreWhoisFailure(int row, const QString& reason, int kind);
    /// Fills the row's registration columns from its stored text of the kind.
    void ParseWhoisIntoRow(int row, const QString& domain, int kind);
    /// The row's raw text of a `RawWhoisKind`, with `clean` cut by the
    /// cleanup markers of the servers concerned; "" for a row outside.
    QString GetRowRawWhois(int row, int kind, bool clean);
    /// The same for the row of a domain; "" when the domain is absent.
    QString GetRawWhoisText(const QString& domain, int kind, bool clean);

    /// The marker a registrar web-API reply carries on a line of its own to
    /// name the registrar's whois server.
    static QString ApiProfileMarker(const QString& server);

private:
    /// The servers whose settings read a row's texts, found once per reply.
    struct RowServers
    {
        QString domain;
        QString registry;
        /// Registrar kind only: the stored registry text, cut, and the
        /// registrar server it refers to.
        QString registryText;
        QString registrar;
    };

    bool canStore(int row, int kind);
    RowServers rowServers(int row, int kind);
    /// The server whose settings read the row's reply of the kind: the
    /// registry server, else the registrar server the registry text refers
    /// to, else the one named by a registrar-API marker in the text.
    static QString parseServerOf(const RowServers& servers, int kind, const QString& cleanText);
    static bool keepsNameServers();
    /// The values give at least one of the row's values, or say that the
    /// domain is free.
    static bool holdsWhoisData(const WhoisRowValues& values);
    static QString failureOfReply(const QString& reply, bool failedLookup);
    void writeValues(int row, int kind, const QString& server, const WhoisRowValues& values,
                     bool keepNameServers);
    /// The column of the name as found when it was last asked for while the
    /// table's headings stayed the same; -1 when the table has none.
    int columnOf(const QString& name);
    /// GetValue through columnOf; an empty value when there is no such column.
    const OleVariant& cell(int row, const QString& column);
    /// SetValue through columnOf; a missing column is added.
    void setCell(int row, const QString& column, OleVariant value);

    /// The table's columns by the address of their names' characters (the
    /// column names are kept texts), valid for m_columnsStamp: open
    /// addressing in one array, asked for some fifty times a stored reply.
    struct KeptColumn
    {
        /// Null in a free slot; holds the name's characters while kept.
        QString name;
        int index = -1;
    };
    std::vector<KeptColumn> m_columns;
    qsizetype m_keptColumns = 0;
    void forgetColumns();
    quint64 m_columnsStamp = 0;

    CBINDomainManagerData& m_table;
    WhoisTextReader& m_reader;
};
