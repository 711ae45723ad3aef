/*
 * Builds a property grid from the rows of GenericSettingsTable and writes an edited item back to
 * the profile. forEachSetting serves both directions: buildGrid turns rows into items filled with
 * stored values, and OnGridValueChanged walks the table again to find the row named like the
 * item's caption. Both reduce section and key with GenericSettingProfileName, so reading and
 * writing meet at the same place. Text credentials take another path: they come from
 * GetApiProfileValue and go back through KeepCredentialItem. OnInitDialog has to run before exec,
 * with registrarApiMode already set.
 */
#include "views/settings/CGenericSetupDlg.h"

#include "foundation/FontSettings.h"
#include "foundation/TextHelpers.h"
#include "platform/MessagePrompter.h"
#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "platform/UiServices.h"
#include "services/ApiCredentialStore.h"
#include "shell/DialogPlacement.h"
#include "uikit/list/ListFontSettings.h"
#include "uikit/propertygrid/CXTPPropertyGridEx.h"
#include "uikit/propertygrid/PropertyGridBoolItem.h"
#include "uikit/propertygrid/PropertyGridCategory.h"
#include "uikit/propertygrid/PropertyGridColorItem.h"
#include "uikit/propertygrid/PropertyGridFontItem.h"
#include "uikit/propertygrid/PropertyGridNumberItem.h"
#include "views/settings/GenericSettingsTable.h"
#include "views/settings/KeepCredentialItem.h"
#include "views/settings/SetupDialogGrid.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

const QString kGenericSetupDlgPlacementKey = QStringLiteral("Generic Setup Dialog");
const QString kCustomColours = QStringLiteral("Use Custom Domain List Colors");
// The prefix that marks a credential section, and also the one section in which number rows of
// such sections are kept.
const QString kApiProfiles = QStringLiteral("API Profiles");
// The fonts the dialog offers; a font row with another name gets no item.
const QStringList kFontSections = {QStringLiteral("Domain Table Font"),
                                   QStringLiteral("Custom Data Font")};

bool isType(const GenericSetting& row, const char* type)
{
    return QString::fromLatin1(row.type).compare(QLatin1String(type), Qt::CaseInsensitive) == 0;
}

bool isCredentialSection(const QString& section)
{
    return section.startsWith(kApiProfiles, Qt::CaseInsensitive);
}

/// Walks the table, handing each non-category row with the reduced section
/// of its category.
template <class Visit> void forEachSetting(Visit&& visit)
{
    // Rows that stand before the first category belong to "Settings".
    QString section = QStringLiteral("Settings");
    for (const GenericSetting& row : GenericSettingsTable()) {
        if (isType(row, "CATEGORY")) {
            // The section changes before the visit, so a category row is handed its own name, and
            // the rows after it get that name until the next category.
            section = QString::fromUtf8(row.name);
            visit(row, section, true);
            continue;
        }
        visit(row, section, false);
    }
}

/// Tells the user why a credential was refused; false when it was not.

} // namespace

// Creates and lays out the widgets only. The rows wait for OnInitDialog, because registrarApiMode
// is set after construction and decides which of them appear.
CGenericSetupDlg::CGenericSetupDlg(QWidget* parent, std::shared_ptr<ProfileStore> store)
    : QDialog(parent), m_store(store ? std::move(store) : ProfileRegistry::application()),
      m_grid(new CXTPPropertyGridEx), m_close(new QPushButton(tr("Close")))
{
    setWindowTitle(tr("Generic Application Settings"));
    setObjectName(QStringLiteral("GenericSetupDlg"));
    m_grid->Create(this, 1078, 0);
    m_grid->setAccessibleName(QStringLiteral("Generic Settings"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    LayOutSetupGridDialog(*this, m_grid, buttons);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    resize(560, 640);
}

CGenericSetupDlg::~CGenericSetupDlg()
{
    // The grid is a child widget, deleted by the QWidget destructor when the PropertyGridHandler
    // part of this object is already gone. Detaching here keeps a late notification from reaching
    // a destroyed handler.
    m_grid->setNotifyTarget(nullptr);
}

int CGenericSetupDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CGenericSetupDlg::OnInitDialog()
{
    // A second call ends here, so no row is added twice; registrarApiMode therefore counts at the
    // first call only.
    if (m_initialised)
        return;
    m_initialised = true;
    if (registrarApiMode)
        setWindowTitle(tr("Registrar API Settings"));
    ApplySetupGridLook(*m_grid, 4, 0.5);
    m_grid->SetHelpHeight(90);
    m_grid->EnableMarkup(true);
    m_grid->SetVariableItemsHeight(true);
    buildGrid();
    // The handler is attached once the rows exist, so that filling the grid is not taken for
    // changes by the user.
    m_grid->setNotifyTarget(this);
    showCustomColourItems();
    RestoreDialogPlacement(*this, kGenericSetupDlgPlacementKey);
}

void CGenericSetupDlg::buildGrid()
{
    ProfileStore& store = *m_store;
    PropertyGridCategory* group = nullptr;
    forEachSetting([&](const GenericSetting& row, const QString& tableSection, bool category) {
        // The filter applies to category rows as well, so a left-out section leaves no empty
        // heading. It tests the table's own section name, before GenericSettingProfileName reduces
        // it.
        if (registrarApiMode &&
            tableSection.compare(QLatin1String("Whois Settings"), Qt::CaseInsensitive) != 0 &&
            !tableSection.startsWith(QLatin1String("API Profiles:"), Qt::CaseInsensitive))
            return;
        const QString caption = QString::fromUtf8(row.name);
        const QString description = QString::fromUtf8(row.description);
        if (category) {
            // A category is expanded once its rows are in it: here when the next one starts, and
            // after the walk for the last one.
            if (group)
                group->expand();
            group = m_grid->AddCategory(caption, description);
            return;
        }
        if (!group)
            group = m_grid->AddCategory(QStringLiteral("Settings"));
        const QString section = GenericSettingProfileName(tableSection);
        const QString key = GenericSettingProfileName(caption);
        const bool credential = isCredentialSection(section);
        const QString defaultText = QString::fromUtf8(row.defaultValue);
        if (isType(row, "bool")) {
            // Only the exact default "0" means off; an empty or other default text counts as on.
            const int fallback = defaultText == QLatin1String("0") ? 0 : 1;
            group->AddChildItem(new PropertyGridBoolItem(
                caption, store.readInt(section, key, fallback) != 0, description));
        } else if (isType(row, "color")) {
            // Colours are stored as int; the casts there and back keep all 32 bits.
            const quint32 fallback = ParseRgbColor(defaultText, 0);
            group->AddChildItem(new PropertyGridColorItem(
                caption, quint32(store.readInt(section, key, int(fallback))), description));
        } else if (isType(row, "font")) {
            if (!kFontSections.contains(key, Qt::CaseInsensitive))
                return;
            // A font is loaded by its reduced caption; the section of its category plays no part.
            LogFont font;
            std::uint32_t colour = 0;
            LoadFontSettings(store, font, key, colour);
            group->AddChildItem(
                new PropertyGridFontItem(caption, FontFromLogFont(font), description));
        } else if (isType(row, "text")) {
            const QString value =
                credential ? GetApiProfileValue(key) : store.readString(section, key, defaultText);
            auto* item = group->AddChildItem(new PropertyGridItem(caption, value, description));
            item->setPassword(credential);
        } else if (isType(row, "number")) {
            const GenericNumberDefault number = ParseGenericNumberDefault(defaultText);
            // A number in a section such as "API Profiles: Abc" is read from plain "API Profiles".
            // OnGridValueChanged makes the same choice, and the two must stay alike.
            const QString numberSection = credential ? kApiProfiles : section;
            auto* item = group->AddChildItem(new PropertyGridNumberItem(
                caption, store.readInt(numberSection, key, number.value), description));
            // 0 for both bounds stands for "no range"; 0 to 100 still sets one, because one bound
            // differs from 0.
            if (number.minimum != 0 || number.maximum != 0)
                item->setRange(number.minimum, number.maximum);
        }
    });
    if (group)
        group->expand();
}

// The caption is the only link from item to row, and the walk does not stop at the first match. A
// caption must therefore stand for one setting across the whole table, or the value is written to
// each section that has it.
void CGenericSetupDlg::OnGridValueChanged(PropertyGridItem* item)
{
    if (!item)
        return;
    ProfileStore& store = *m_store;
    forEachSetting([&](const GenericSetting& row, const QString& tableSection, bool category) {
        if (category ||
            QString::fromUtf8(row.name).compare(item->caption(), Qt::CaseInsensitive) != 0)
            return;
        const QString section = GenericSettingProfileName(tableSection);
        const QString key = GenericSettingProfileName(item->caption());
        const bool credential = isCredentialSection(section);
        // The item's class, not the row's type, picks the way of writing. Text items are plain
        // PropertyGridItem objects, so they are what remains after the casts to the derived
        // classes.
        if (auto* check = dynamic_cast<PropertyGridBoolItem*>(item)) {
            store.writeInt(section, key, check->boolValue() ? 1 : 0);
        } else if (auto* colour = dynamic_cast<PropertyGridColorItem*>(item)) {
            store.writeInt(section, key, int(colour->color()));
        } else if (auto* number = dynamic_cast<PropertyGridNumberItem*>(item)) {
            store.writeInt(credential ? kApiProfiles : section, key, number->number());
        } else if (auto* font = dynamic_cast<PropertyGridFontItem*>(item)) {
            // The stored font is loaded first and handed on as the base for converting the chosen
            // one.
            LogFont base;
            std::uint32_t colour = 0;
            LoadFontSettings(store, base, key, colour);
            SaveFontSettings(store, LogFontFromFont(font->font(), base), key, 0);
        } else if (credential) {
            KeepCredentialItem(*item, kApiProfiles, key, windowTitle());
        } else {
            store.writeString(section, key, item->value());
        }
    });
    showCustomColourItems();
}

void CGenericSetupDlg::showCustomColourItems()
{
    const auto* toggle = dynamic_cast<PropertyGridBoolItem*>(m_grid->FindItem(kCustomColours));
    // Without the switch in the grid, the four colour rows stay as they are.
    if (!toggle)
        return;
    for (const char* name : {"Odd Domain Row Background", "Odd Domain Row Text",
                             "Even Domain Row Background", "Even Domain Row Text"}) {
        if (PropertyGridItem* item = m_grid->FindItem(QString::fromLatin1(name)))
            item->setHiddenItem(!toggle->boolValue());
    }
}

void CGenericSetupDlg::done(int result)
{
    // accept and reject both end in done, so the placement is saved whichever way the dialog
    // closes.
    SaveDialogPlacement(*this, kGenericSetupDlgPlacementKey);
    QDialog::done(result);
}
