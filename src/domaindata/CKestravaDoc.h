#pragma once

#include "domaindata/CDomainFinderData.h"
#include "domaindata/CDomainManagerData.h"
#include "domaindata/CTarnwickDoc.h"
#include "domaindata/CUndoStringArray.h"
#include "domaindata/DomainRowDisplay.h"
#include "foundation/CEmailArray.h"

#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class AlertChannels;
class FinderReplyReader;
class OleVariant;
class WhoisTextReader;

/// The application's document: the open project's domain table and domain
/// finder list, the keyword lists, the alert e-mail jobs, and the lists kept
/// in the data store for all projects (the domain pad, the tagged list and
/// the ignored site addresses). It is the way the views, the main frame and
/// the lookup engine reach the domain data, and it sends every view update.
///
/// The data-store lists are read when the document is made, from the data
/// store of that moment, and written back there by Shutdown (the domain pad
/// also whenever it changes). The destructor does no I/O.
class CKestravaDoc final : public CTarnwickDoc
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CKestravaDoc)

public:
    static QString DomainDataFileName() { return QStringLiteral("domaindata.bin"); }
    static QString FinderFileName() { return QStringLiteral("domainfinder.bin"); }
    static QString DomainPadFileName() { return QStringLiteral("domainpad.bin"); }
    static QString TaggedFileName() { return QStringLiteral("tagged.bin"); }
    static QString SiteIpsFileName() { return QStringLiteral("siteips.bin"); }
    /// The selected-domain text after a group change.
    static QString NoDomainSelectedText() { return QStringLiteral("There is no domain selected."); }

    explicit CKestravaDoc(DocumentFrame* frame = nullptr, QObject* parent = nullptr);
    ~CKestravaDoc() override;

    /// Saves the data-store lists; false (the user was told which file and
    /// why) when one could not be written.
    bool Shutdown();

    /// The open project's table. Opening a project puts another table in its
    /// place: a reference holds until the next project change.
    CDomainManagerData& domainData() { return *m_domainData; }
    const CDomainManagerData& domainData() const { return *m_domainData; }
    CDomainFinderData& finderData() { return m_finder; }
    const CDomainFinderData& finderData() const { return m_finder; }
    const QStringList& domainPad() const { return m_domainPad; }
    QStringList& taggedList() { return m_taggedList; }
    CEmailArray& emails() { return m_emails; }
    int viewMode() const { return m_viewMode; }
    void setViewMode(int mode) { m_viewMode = mode; }
    /// The folder the data-store lists were read from and are written to.
    const QString& sideListFolder() const { return m_sideListFolder; }

    /// Read (`saving` false) or write a data-store list. False when there is
    /// no data store, or a write failed (`failure` then says why).
    bool SerializeDomainPad(bool saving, QString* failure = nullptr);
    bool SerializeTaggedList(bool saving, QString* failure = nullptr);
    bool SerializeIgnoredSiteIps(bool saving, QString* failure = nullptr);

    // Getters.
    QString GetSelectedFinderDomain() const { return m_finder.currentDomain(); }
    /// List A to E by the last letter of the name; list A for anything else.
    CUndoStringArray& GetKeywordList(const QString& listName);
    /// The cell of the row at a view position; `text` is left alone outside
    /// the view. Whether `text` is non-empty.
    bool GetCellText(int viewIndex, const QString& column, QString& text) const;
    /// The "Domain" of the row at the automatic lookup's cursor; "" when the
    /// cursor is outside the table.
    QString GetAutoLookupDomain() const;
    QString GetFinderRawWhois(const QString& domain, const QString& fieldName) const;
    QString GetFinderFieldText(int index, const QString& fieldName) const;

    // Lookups and settings.
    QString GetDomainCell(const QString& domain, const QString& column) const;
    /// The flag column of an existing category ("GRP_" removed); "" for
    /// "all domains", an empty name or an unknown category.
    QString GetCategoryColumn(const QString& category) const;
    QString GetCurrentGroupName() const { return m_domainData->filter(); }
    /// The selected domain: a name, "" or NoDomainSelectedText().
    QString GetSelectedDomain() const { return m_domainData->GetPivot(); }
    /// The "Zone Data" text of a domain; "" when the domain is absent.
    QString GetZoneData(const QString& domain) const { return m_domainData->GetZoneData(domain); }
    /// The row whose "Domain" is exactly the name; -1 when none.
    int FindDomainRow(const QString& domain) const { return m_domainData->FindDomainRow(domain); }
    /// The table's field exchange of a row (see CBINDomainManagerData).
    int ExchangeFields(int row, const QStringList& fieldDefs, int defCount, QStringList& texts,
                       int textCount, std::span<OleDateTime> dates, std::span<qint32> numbers,
                       std::vector<quint8>& flags, int flagCount, bool read)
    {
        return m_domainData->ExchangeFields(row, fieldDefs, defCount, texts, textCount, dates,
                                            numbers, flags, flagCount, read);
    }
    bool NeedsCheck(const QString& domain, const QString& timeColumn, int minutes) const;
    bool NeedsCheck(const QString& domain, const QString& timeColumn, int minutes,
                    const OleDateTime& now, LookupDueTest::FailedLookup failed) const
    {
        return m_domainData->IsLookupDue(domain, timeColumn, minutes, now, failed);
    }
    bool FinderNeedsCheck(const QString& domain, int minutes) const;
    /// The project summary as markup, the name escaped.
    QString GetProjectInfoMarkup() const;

    // Selection, filter and order.
    bool SetSelectedDomain(const QString& name);
    bool SetSelectedFinderDomain(const QString& name);
    bool SelectDomainGroup(const QString& groupName);
    void SortByColumn(const QString& column, bool direction);
    void SortFinderList(const QString& column, bool ascending);
    bool RenameCategory(int index, const QString& newName);

    // Categories (CKestravaDocCategories.cpp).
    /// How AssignCategories treats the categories it is given.
    enum class CategoryAssign
    {
        Exactly, ///< every category set to whether it is given
        Add,     ///< the given categories set, the others kept
        Remove,  ///< the given categories cleared, the others kept
    };
    /// The category list without "all domains" (in any letter case).
    QStringList UserCategories() const;
    /// Adds a category at the end of the list, its name cleaned of invalid
    /// characters. False for a name that is empty once cleaned or that
    /// another category (or its flag column) already has.
    bool AddCategory(const QString& name);
    /// Whether a row's flag of the category is set; false for row -1.
    bool IsDomainInCategory(int row, const QString& category) const;
    /// Writes the category flags of the domains (domains no longer in the
    /// table are skipped), with progress from 101 domains; the user's
    /// cancel keeps what was written. Marks the project modified and
    /// updates all views. The number of domains handled.
    int AssignCategories(const QStringList& domains, const QStringList& categories,
                         CategoryAssign mode, const QString& progressText);

    // Adding, importing and removing.
    /// Adds in a batch: `list` 1 the finder list, else the domain table;
    /// `phase` 1 begins (with the category), 0 adds, 2 ends.
    bool AddDomain(const QString& name, int list, const QString& category, int phase);
    bool AddFinderDomain(const QString& name, int phase);
    /// One name into the table with the category's flag; no update here.
    bool AddDomainWithCategory(const QString& domain, const QString& category);
    int ImportLegacyFile(const QString& path, bool withCategories);
    int RemoveDuplicates();
    /// Empties the table (headings kept); the former row count.
    int DeleteAllDomains();
    bool ClearFinderList();

    // Changing one domain.
    bool ModifyDomainName(const QString& oldName, const QString& newName);
    bool RefreshSelectedDomain();
    bool RefreshDomainRow(const QString& domain);

    // Lookup results into rows.
    /// The whois parser that stores replies and reads raw texts; without one
    /// no reply is stored.
    void setWhoisReader(std::shared_ptr<WhoisTextReader> reader)
    {
        m_whoisReader = std::move(reader);
    }
    /// The whois parser of the domain finder's results.
    void setFinderReader(std::shared_ptr<FinderReplyReader> reader)
    {
        m_finderReader = std::move(reader);
    }
    /// The notice, web-script post and SMTP password of the alert dispatch.
    void setAlertChannels(AlertChannels* channels) { m_alertChannels = channels; }
    /// The display name of a registrar in the domain list.
    void setRegistrarAlias(std::function<QString(const QString&)> alias);

    /// Stores a whois reply (`kind` 1 registry, 2 registrar) into the
    /// domain's row, redraws the row and runs the alert dispatch. False when
    /// the domain is absent or the row refused it.
    bool StoreWhoisResult(const QString& domain, const QString& reply, const QString& server,
                          int kind);
    /// Records a failed whois lookup of the kind on the domain's row (its
    /// values and lookup time stay) and redraws it. False as above.
    bool StoreWhoisFailure(const QString& domain, const QString& reason, int kind);
    /// Fills the row's columns again from its stored text of the kind; false
    /// for a write-protected row.
    bool ReparseWhois(int row, const QString& domain, int kind);
    /// The domain's raw whois text of a `WhoisRowStore::RawWhoisKind`.
    QString GetRawWhoisText(const QString& domain, int kind, bool clean);
    bool StoreFinderResult(const QString& domain, const QString& reply, const QString& server);
    bool StoreDnsResult(const QString& domain, const QStringList& prefixes,
                        const QStringList& addresses, const QStringList& reverseNames);
    bool SetDomainValue(const QString& domain, const QString& column, const OleVariant& value);
    bool StoreIpAddress(const QString& domain, const QString& address);
    bool StoreNameServers(const QString& domain, const QStringList& nameServers);
    bool StorePingResult(const QString& domain, int roundTrip);
    bool StoreMxRecords(const QString& domain, const QString& exchangers, const QString& addresses);
    bool StoreTtl(const QString& domain, int ttl);
    bool StoreZoneData(const QString& domain, const QString& zoneText);
    bool StoreAlexaData(const QString& domain, int rank, int links);
    bool StoreHomePageCheck(const QString& domain, const QString& page, const QString& headers,
                            bool storeSize);

    /// The `DomainRowDisplay::DomainRowState` of the row at a view position.
    int GetRowState(int viewIndex, const QString& column) const;
    /// The display text of a cell; false for a position outside the view.
    bool GetCellDisplayText(int viewIndex, const QString& column, QString& text);
    /// Delivers the pending alerts when due (or forced).
    void DispatchAlerts(bool force);
    /// Starts the waiting alert e-mails and tells the user of failed ones.
    void StartPendingEmails();
    /// Tells the user that an alert could not be delivered by `channel`.
    void ReportAlertDeliveryFailure(const QString& channel, const QString& reason);

    // The domain pad.
    int AddToDomainPad(const QStringList& names);
    int RemoveFromDomainPad(const QStringList& names);

protected:
    bool OnProjectCreated(const QString& path) override;
    bool ReadProjectData(const QString& path, QString& failure) override;
    bool LoadProjectData(const QString& path) override;
    bool SaveProjectData(const QString& path, QString& failure) override;
    bool ResetProject() override;

private:
    /// A project's data files as read, before they replace the open ones.
    struct ReadProject
    {
        /// Null when the project has no data file yet.
        std::unique_ptr<CDomainManagerData> table;
        CDomainFinderData finder;
        std::array<CUndoStringArray, 5> keywordLists;
        /// The data file when it was read with errors.
        QString damagedDataPath;
    };

    bool serializeSideList(const QString& fileName, QStringList& list, bool saving,
                           QString* failure);
    void refreshFrame(int hint);
    void whoisRowChanged(int row, const QString& domain);
    /// Tells the user in one message why the data file could not be read
    /// whole, how many rows could, and that it will be kept as ".bak" before
    /// it is overwritten; asks whether to open what could be read.
    static bool askToOpenDamaged(const QString& path, const QString& reason, int rows);
    bool keepOriginalBeforeSave(const QString& dataPath, QString& failure);
    /// Reads the keyword lists; a file that cannot be read whole is kept as
    /// a ".bak" copy.
    void loadKeywordLists(const QString& path, std::array<CUndoStringArray, 5>& lists);
    bool savePadAfterChange();
    /// Applies an edit to the pad for each name; saves and refreshes the
    /// pad when any changed it. The number of names that changed it.
    int editDomainPad(const QStringList& names, bool (*edit)(const QString&, QStringList&));
    bool refreshRow(int row);
    /// Marks the project modified and redraws one row.
    void rowChanged(int row);

    std::unique_ptr<CDomainManagerData> m_domainData = std::make_unique<CDomainManagerData>();
    /// What ReadProjectData read, until LoadProjectData makes it the open
    /// project's.
    std::unique_ptr<ReadProject> m_readProject;
    CDomainFinderData m_finder;
    std::array<CUndoStringArray, 5> m_keywordLists;
    QStringList m_domainPad;
    QStringList m_taggedList;
    CEmailArray m_emails;
    int m_viewMode = 0;
    std::shared_ptr<WhoisTextReader> m_whoisReader;
    std::shared_ptr<FinderReplyReader> m_finderReader;
    AlertChannels* m_alertChannels = nullptr;
    DomainRowDisplay m_rowDisplay;

    QString m_sideListFolder;
    /// A data file that loaded with errors; kept before the first overwrite.
    QString m_damagedDataPath;

    /// The open add batches: the table's category column and added flag,
    /// the finder's added flag.
    QString m_batchCategoryColumn;
    bool m_tableBatchAdded = false;
    bool m_finderBatchAdded = false;
};
