#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class AddedDomainLookups;
class CKestravaDoc;
class QComboBox;
class QWidget;

/// The ways domain names enter the open project: the quick-add box, the
/// Add Domains dialog, the import of a list file (text, the old KQZ record
/// format or CSV) and the import of domain data from a CSV file. Every add
/// goes through the document's batched add; a new domain can be queued for
/// lookups at once ("Settings"/"Do Lookup on Add"). Without an open
/// document every operation does nothing.
class DomainImporter final
{
public:
    /// Target lists of an add.
    static constexpr int kDomainTable = 0;
    static constexpr int kFinderList = 1;
    /// The quick-add box keeps this many recent names.
    static constexpr int kMaxRecentNames = 20;

    DomainImporter(std::function<CKestravaDoc*()> document, AddedDomainLookups& lookups,
                   QWidget* window = nullptr);

    /// Adds the name typed into the quick-add box; the typed text stays.
    void QuickAddDomain(QComboBox& combo);
    /// The Add Domains dialog, then the names it gave.
    void OnAddDomains();
    /// Asks for a list file and imports it by its extension.
    void OnImportDomains();
    /// Asks for a CSV file of domain data and imports it.
    void OnImportDomainData();

    /// Adds the names of a text (split at blanks and line ends); names
    /// without a dot are joined with each TLD of the list. The number of
    /// domains added.
    int AddDomainsFromText(const QString& text, const QStringList& tlds, int targetList);
    /// Reads a CSV file of domain data into the table; the number of lines
    /// that gave fields.
    int ImportCsvFile(const QString& path);
    /// Writes rows (the fields flat, row after row) into the domain table;
    /// false when the input was refused with "Invalid CSV file".
    bool ImportCsvRows(const QStringList& headings, const QStringList& fields);
    /// Adds to the domain finder list, bare names joined with each TLD.
    int AddGeneratedDomains(const QStringList& names, const QStringList& tlds);
    /// Adds every non-empty name unchanged to the domain finder list.
    int AddDomainList(const QStringList& names);

    /// A typed name without the ends "." and "-", a leading web scheme and
    /// anything from the first "/" on.
    static QString StripWebAddress(const QString& typed);

private:
    /// Cleans a token of a text; empty when nothing usable is left.
    static QString CleanToken(const QString& token, bool idnSupport);
    bool addOne(CKestravaDoc& doc, const QString& name, int targetList, bool lookup);
    int addToFinder(const QStringList& names,
                    const std::function<QStringList(const QString&)>& expand);

    std::function<CKestravaDoc*()> m_document;
    AddedDomainLookups& m_lookups;
    QWidget* m_window;
};
