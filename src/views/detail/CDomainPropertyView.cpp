/*
 * Shows the selected domain's fields in a property grid and writes each committed edit back to the
 * document. Document updates arrive in OnUpdate, which decides whether they matter and lets fill()
 * read the row into the grid. An edit takes the opposite way: OnGridValueChanged checks the
 * settings, writeField stores the value, stampManualEdit marks the row, and the document's refresh
 * brings the stored values back. The value of the grid's "Domain" item is the shared state: it
 * records which domain is shown and therefore which row an edit goes to.
 */
#include "views/FollowDocumentUpdates.h"
#include "views/detail/CDomainPropertyView.h"

#include "domaindata/CKestravaDoc.h"
#include "foundation/DateHelpers.h"
#include "platform/Clock.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "shell/CTarnwickFrame.h"
#include "uikit/propertygrid/CXTPPropertyGridEx.h"
#include "uikit/propertygrid/PropertyGridBoolItem.h"
#include "uikit/propertygrid/PropertyGridDateItem.h"
#include "uikit/propertygrid/PropertyGridItem.h"
#include "uikit/propertygrid/PropertyGridNumberItem.h"
#include "views/DomainFieldTable.h"
#include "views/detail/DomainPropertyGrid.h"

#include <QVBoxLayout>

namespace {

const QString kDomain = QStringLiteral("Domain");
const QString kWriteProtect = QStringLiteral("Write Protect");

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Fields whose edit is no change of the looked-up data: notes, settings of
// the domain's own checks and the write protection itself.
bool isExemptFromStamp(const QString& name)
{
    // Write protection must not stamp the row: with the default settings a stamp turns protection
    // on, so clearing the box would set it again at once.
    if (sameText(name, kWriteProtect))
        return true;
    static const char* const parts[] = {"Disable Alerts",    "Notes-",
                                        "Home Page Token",   "Check SSL",
                                        "Default Subdomain", "Zone Transfer Server"};
    // Matches parts of a name, so one entry such as "Notes-" covers a whole family of fields.
    for (const char* part : parts)
        if (name.contains(QLatin1String(part), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

CDomainPropertyView::CDomainPropertyView(QWidget* parent)
    : QWidget(parent), m_grid(new CXTPPropertyGridEx)
{
    setAttribute(Qt::WA_NoSystemBackground, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid->Create(this, kGridId, 0);
    layout->addWidget(m_grid);
    m_grid->SetVariableItemsHeight(true);
    m_grid->ShowToolBar(true);
    m_grid->SetTheme(4);
    m_grid->SetBorderStyle(0);
    m_grid->SetViewDivider(0.2);
    m_grid->setNotifyTarget(this);
    BuildDomainPropertyGrid(*m_grid);
    // The main window is looked up at the time of the notice, since the page may not yet sit in
    // its final window here. Under another kind of top-level window the cast gives null and no
    // notice appears.
    m_notifier = [this](const QString& heading, const QString& text, int minutes) {
        if (auto* frame = qobject_cast<CTarnwickFrame*>(window()))
            frame->ShowNotification(heading, text, minutes);
    };
}

CDomainPropertyView::~CDomainPropertyView()
{
    // The grid is a child widget and outlives this destructor: the QWidget base deletes it
    // afterwards. Without this line it would still hold a handler whose derived part is gone.
    m_grid->setNotifyTarget(nullptr);
}

void CDomainPropertyView::SetDocument(CKestravaDoc* document)
{
    FollowDocumentUpdates(this, m_document, document);
    if (document)
        connect(document, &CTarnwickDoc::projectReplaced, this,
                &CDomainPropertyView::forgetShownDomain);
}

void CDomainPropertyView::forgetShownDomain()
{
    // The next project may hold a domain of the same name: the grid is
    // emptied so that the next update fills it from that project's row, and
    // an edit until then writes nowhere.
    if (!m_document || m_document->viewMode() != 0)
        return;
    // With the item empty, OnUpdate can no longer take a domain of the next project for the one
    // already shown, even if the names are equal.
    if (PropertyGridItem* domainItem = m_grid->FindItem(kDomain))
        domainItem->setValue(QString());
    fill(QString());
}

void CDomainPropertyView::OnInitialUpdate()
{
    OnUpdate(ViewUpdateHint::All, 0);
}

void CDomainPropertyView::OnUpdate(ViewUpdateHint hint, qint64 number)
{
    // The domain finder's own layout has no switch in this program; while
    // the document is in that mode the page stays as it is.
    if (!m_document || m_document->viewMode() != 0)
        return;
    // Decides by the shown and the selected name, compared without case. If both are empty there
    // is nothing to do; if they differ, the grid is refilled whatever the hint. If they match,
    // only a Domain hint or a Row hint for that domain's own row refills it. With "a.com" shown
    // and selected, a full update or a change of the row of "b.com" leaves the grid alone, while
    // selecting "b.com" fills it.
    const QString selected = m_document->domainData().GetPivot();
    PropertyGridItem* domainItem = m_grid->FindItem(kDomain);
    if (domainItem) {
        const QString shown = domainItem->value();
        if (selected.isEmpty() && shown.isEmpty())
            return;
        if (!selected.isEmpty() && sameText(selected, shown)) {
            if (hint == ViewUpdateHint::Row) {
                QString rowDomain;
                m_document->GetCellDisplayText(int(number), kDomain, rowDomain);
                if (!sameText(rowDomain, selected))
                    return;
            } else if (hint != ViewUpdateHint::Domain) {
                return;
            }
        }
        // Must follow the comparison above, which needs the old name. From here on, edits are
        // written to this domain.
        domainItem->setValue(selected);
    }
    fill(selected);
}

void CDomainPropertyView::fill(const QString& selected)
{
    // The lists carry no field names: a value belongs to a field by its position among the fields
    // of its type. The definitions and the prepared lists must therefore both follow the order of
    // the domain field table.
    DomainFieldValues values;
    if (!PrepareDomainFieldArrays(values))
        return;
    const QStringList& defs = DomainFieldDefs();
    // The last argument gives the direction: true reads the row into the lists, false, as in
    // writeField, stores the lists in the row.
    m_document->domainData().ExchangeFields(
        m_document->domainData().FindDomainRow(selected), defs, int(defs.size()), values.texts,
        values.textCount, values.dates, values.numbers, values.flags, values.flagCount, true);
    FillDomainPropertyGrid(*m_grid, values);
}

void CDomainPropertyView::OnGridValueChanged(PropertyGridItem* item)
{
    // Both settings are read at each edit, so a change in the settings takes effect with the next
    // edit.
    const bool disabled =
        GetProfileInt(kSettingsSection, QStringLiteral("Disable Manual Edits"), 0) != 0;
    const bool protect =
        GetProfileInt(kSettingsSection, QStringLiteral("Write Protect On Manual Edit"), 1) != 0;
    const QString name = item->caption();
    PropertyGridItem* domainItem = m_grid->FindItem(kDomain);
    if (!domainItem || !m_document)
        return;
    // The domain comes from the grid and not from the document's selection, so that the edit goes
    // to the domain whose values the user sees.
    const QString domain = domainItem->value();
    // Write protection can still be switched while manual edits are disabled.
    if (disabled && !sameText(name, kWriteProtect)) {
        notifyRefused();
        return;
    }
    if (m_document->viewMode() != 0 || item->isReadOnly())
        return;
    const int written = writeField(domain, name, GetDomainFieldType(name), item);
    // Only an edit that stored a value counts as manual; a date that writeField turned down, for
    // instance, returns 0 and leaves the row unstamped.
    if (written != 0 && !isExemptFromStamp(name))
        stampManualEdit(domain, protect);
    m_document->SetModifiedFlag();
    // Comes back as an update of the row, which refills the grid.
    m_document->RefreshSelectedDomain();
}

// Puts the value into the one list that fits the field's type and leaves the other three empty,
// then stores it through a definition of three strings: name, type and an empty size. An unknown
// type, an item of another class or an unusable date returns 0 before the table is touched, so the
// stored value stays.
int CDomainPropertyView::writeField(const QString& domain, const QString& name, const QString& type,
                                    PropertyGridItem* item)
{
    QStringList texts;
    std::vector<OleDateTime> dates;
    std::vector<qint32> numbers;
    std::vector<quint8> flags;
    if (sameText(type, QStringLiteral("TEXT"))) {
        texts << item->value();
    } else if (sameText(type, QStringLiteral("DATE"))) {
        const auto* dateItem = dynamic_cast<const PropertyGridDateItem*>(item);
        if (!dateItem || dateItem->isNullDate())
            return 0;
        const OleDateTime date = OleDateTime::fromQDateTime(dateItem->date());
        if (!IsUsableDate(date))
            return 0;
        dates.push_back(date);
    } else if (sameText(type, QStringLiteral("NUMBER"))) {
        const auto* numberItem = dynamic_cast<const PropertyGridNumberItem*>(item);
        if (!numberItem)
            return 0;
        numbers.push_back(numberItem->number());
    } else if (sameText(type, QStringLiteral("BOOL"))) {
        const auto* boolItem = dynamic_cast<const PropertyGridBoolItem*>(item);
        if (!boolItem)
            return 0;
        flags.push_back(boolItem->boolValue() ? 1 : 0);
    } else {
        return 0;
    }
    CDomainManagerData& table = m_document->domainData();
    return table.ExchangeFields(table.FindDomainRow(domain), {name, type, QString()}, 3, texts,
                                int(texts.size()), dates, numbers, flags, int(flags.size()), false);
}

void CDomainPropertyView::stampManualEdit(const QString& domain, bool protect)
{
    // Three strings describe each field, and the flags follow the order of the bool fields.
    // Without protection that makes 6 strings, one date and one flag; with it, 9 strings and two
    // flags, the second for the write protection. A field added here needs its value at the
    // matching place in the list of its type.
    QStringList defs = {QStringLiteral("Manual Edited At"), QStringLiteral("date"), QString(),
                        QStringLiteral("Edited"),           QStringLiteral("bool"), QString()};
    std::vector<quint8> flags = {1};
    if (protect) {
        defs << kWriteProtect << QStringLiteral("bool") << QString();
        flags.push_back(1);
    }
    QStringList texts;
    std::vector<OleDateTime> dates = {UiServices::clock().now()};
    std::vector<qint32> numbers;
    CDomainManagerData& table = m_document->domainData();
    table.ExchangeFields(table.FindDomainRow(domain), defs, int(defs.size()), texts, 0, dates,
                         numbers, flags, int(flags.size()), false);
}

void CDomainPropertyView::notifyRefused()
{
    // A notifier set from outside may be empty, and calling an empty std::function throws.
    if (m_notifier)
        m_notifier(QStringLiteral("Manual Edit"),
                   QStringLiteral("Manual Editing is disabled. Use the application settings "
                                  "dialog to enable it."),
                   5);
}
