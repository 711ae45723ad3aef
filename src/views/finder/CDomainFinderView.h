#pragma once

#include "domaindata/ViewUpdateHint.h"
#include "uikit/list/CXTListViewEx.h"
#include "uikit/list/ListColourRecord.h"

#include <QPointer>

#include <memory>
#include <optional>

class CKestravaDoc;
class DomainFinderHost;
class QMenu;

/// The list of the document's domain finder: candidate names, one row per
/// finder entry, with the result of their quick availability lookup. Its
/// commands add names (typed, from a file, or generated from keywords or a
/// template), queue their lookups and copy or delete the results. Rows whose
/// status is "Available" are drawn in their own colours.
class CDomainFinderView final : public CXTListViewEx
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDomainFinderView)

public:
    /// The commands of the view's context menu.
    enum Command
    {
        CopyAvailableNames = 32927,
        CopySelectedNames = 32862,
        CopyAllNames = 32863,
        LookupSelected = 32817,
        LookupAll = 32818,
        AddDomains = 32815,
        ImportDomains = 32816,
        CreateFromKeywords = 32777,
        CreateFromTemplates = 32778,
        AddToDomainPad = 32826,
        DeleteSelected = 32819,
        DeleteAll = 32820,
        DeleteAvailable = 32937,
        StopAllLookups = 32821,
    };
    /// Lookups of more names than this show the progress window.
    static constexpr int kNamesWithoutProgress = 100;

    explicit CDomainFinderView(DomainFinderHost* host, QWidget* parent = nullptr);
    ~CDomainFinderView() override;

    /// Attaches the document whose finder list the view shows (null detaches).
    void SetDocument(CKestravaDoc* document);
    CKestravaDoc* GetDocument() const { return m_document; }

    /// Re-reads the two colours of available rows.
    void LoadRowColors(bool redraw);
    int ApplyTheme() override;
    void SetupColumns() override;
    void OnInitialUpdate() override;
    using CXTListViewEx::OnUpdate;
    /// 0 recounts the rows, 2 redraws the finder entry `number`.
    void OnUpdate(ViewUpdateHint hint, qint64 number);
    void OnRowSelected(int row) override;
    QString GetCellText(int row, int column) override;
    const ListColourRecord* GetRowColors(int row) override;
    bool SortByColumn(int column, bool ascending) override;

    bool OnCommand(int commandId) override;
    std::optional<bool> IsCommandEnabled(int commandId) override;
    /// The context menu with every item's command id as data.
    std::unique_ptr<QMenu> BuildFinderMenu();
    void ShowContextMenu(const QPoint& clientPos) override;

    const ListColourRecord& availableColours() const { return m_available; }

private:
    /// The names of the selected rows, or of all rows.
    QStringList finderNames(bool all) const;
    void queueLookups(bool all);
    void deleteSelected();
    void deleteAll();
    void deleteAvailable();
    void addDomains();
    void importDomains();
    void createFromKeywords();
    void createFromTemplates();
    /// Tells every view to recount and marks the project modified.
    void listChanged();

    DomainFinderHost* m_host;
    QPointer<CKestravaDoc> m_document;
    ListColourRecord m_available{0xE0FFE0, 0};
    bool m_sendingUpdate = false;
};
