/*
 * Shows the domains of one category beside the others and moves selected ones across. Choosing a
 * category splits the document's domains into the two lists; a move changes the document first and
 * then runs the same split again, so the lists are refilled from the document rather than edited.
 * The category name held by the dialog follows the combo box and is what a move assigns or clears.
 */
#include "views/categories/CDomGroupEditorDlg.h"

#include "domaindata/CKestravaDoc.h"
#include "platform/RegistryProfile.h"
#include "views/categories/CDomainListWnd.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kGroupKey = QStringLiteral("Domain Group Editor Group");

// Runs in the constructor's initializer list, so both lists exist before the layout and the first
// fill use them.
CDomainListWnd* makeList(QWidget* parent, const char* name)
{
    auto* list = new CDomainListWnd(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->InitList();
    list->ApplyColumnSpec(QStringLiteral("#:w70,Domain:w250"));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

} // namespace

CDomGroupEditorDlg::CDomGroupEditorDlg(CKestravaDoc* doc, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_inGroup(makeList(this, "InGroup")),
      m_outOfGroup(makeList(this, "OutOfGroup")), m_combo(new QComboBox(this)),
      m_groupName(GetProfileString(kSettingsSection, kGroupKey, QStringLiteral("Parked Domains")))
{
    setObjectName(QStringLiteral("DomainCategoryEditor"));
    setWindowTitle(tr("Domain Category Editor"));
    m_combo->setObjectName(QStringLiteral("GroupCombo"));

    auto* box = new QGroupBox(this);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->addStretch();
    boxLayout->addWidget(new QLabel(tr("Select a domain group to manage: "), box));
    boxLayout->addWidget(m_combo);

    const auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* selectIn = button(tr("^ Select All"), "SelectAllIn");
    QPushButton* remove = button(tr("Remove Selection >>"), "RemoveSelection");
    QPushButton* add = button(tr("<< Add Selection"), "AddSelection");
    QPushButton* selectOut = button(tr("Select All ^"), "SelectAllOut");
    QPushButton* close = button(tr("Close"), "Close");
    // Enter closes the dialog; the other buttons have their auto default turned off so that they
    // cannot take this over.
    close->setDefault(true);

    auto* hint = new QLabel(tr(" To highlight multiple domains, press the shift or control key on "
                               "the keyboard while clicking on the names."),
                            this);
    hint->setWordWrap(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(box, 0, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Domains in the group"), this), 1, 0);
    layout->addWidget(new QLabel(tr("Domains not in the group"), this), 1, 1);
    layout->addWidget(m_inGroup, 2, 0);
    layout->addWidget(m_outOfGroup, 2, 1);
    layout->addWidget(hint, 3, 0, 1, 2);
    auto* left = new QHBoxLayout;
    left->addWidget(selectIn);
    left->addWidget(remove);
    auto* right = new QHBoxLayout;
    right->addWidget(add);
    right->addWidget(selectOut);
    right->addStretch();
    right->addWidget(close);
    layout->addLayout(left, 4, 0);
    layout->addLayout(right, 4, 1);
    resize(760, 520);

    connect(selectIn, &QPushButton::clicked, m_inGroup, &CDomainListWnd::SelectAll);
    connect(selectOut, &QPushButton::clicked, m_outOfGroup, &CDomainListWnd::SelectAll);
    connect(remove, &QPushButton::clicked, this, &CDomGroupEditorDlg::RemoveSelection);
    connect(add, &QPushButton::clicked, this, &CDomGroupEditorDlg::AddSelection);
    connect(close, &QPushButton::clicked, this, &CDomGroupEditorDlg::accept);

    if (m_doc)
        m_combo->addItems(m_doc->UserCategories());
    // The stored name may be the beginning of a category's name.
    int selected = -1;
    // The first category that begins with the stored name wins, whatever its case: "Park" would
    // select "Parked Domains". Without a match the index stays -1 and no category is selected.
    for (int i = 0; i < m_combo->count() && selected < 0; ++i) {
        if (m_combo->itemText(i).startsWith(m_groupName, Qt::CaseInsensitive))
            selected = i;
    }
    m_combo->setCurrentIndex(selected);
    // Connected after the index is set, so the setup does not fill the lists by signal. The direct
    // call below fills them exactly once, also when the index did not change.
    connect(m_combo, &QComboBox::currentIndexChanged, this, &CDomGroupEditorDlg::OnGroupChanged);
    OnGroupChanged();
}

CDomGroupEditorDlg::~CDomGroupEditorDlg() = default;

void CDomGroupEditorDlg::OnGroupChanged()
{
    m_groupName = m_combo->currentText();
    if (!m_doc)
        return;
    // Fills the string lists inside the two controls directly; the controls learn of it only
    // through the new item counts set below.
    m_doc->domainData().SplitDomainsByCategory(m_groupName, m_inGroup->domains(),
                                               m_outOfGroup->domains());
    for (CDomainListWnd* list : {m_inGroup, m_outOfGroup}) {
        // Rows stand for other domains after the split, so an old selection would point at the
        // wrong names.
        list->clearSelection();
        list->SetItemCount(int(list->domains().size()));
        list->viewport()->update();
    }
}

void CDomGroupEditorDlg::RemoveSelection()
{
    moveSelection(*m_inGroup, false);
}

void CDomGroupEditorDlg::AddSelection()
{
    moveSelection(*m_outOfGroup, true);
}

// The source is the list the domains leave, and into tells whether the category is added or
// removed. Without a document or a chosen category nothing happens.
void CDomGroupEditorDlg::moveSelection(CDomainListWnd& source, bool into)
{
    if (!m_doc || m_groupName.isEmpty())
        return;
    QStringList domains;
    // The name must match the "Domain" column given in makeList.
    source.GetSelectedColumnValues(QStringLiteral("Domain"), domains);
    m_doc->AssignCategories(domains, {m_groupName},
                            into ? CKestravaDoc::CategoryAssign::Add
                                 : CKestravaDoc::CategoryAssign::Remove,
                            tr("Setting Categories For Selected Domains"));
    // Both lists are read again, which also clears the selection.
    OnGroupChanged();
}

// Only this way out stores the category for next time. The moves themselves are already in the
// document, so leaving the dialog by rejecting it does not undo them.
void CDomGroupEditorDlg::accept()
{
    m_groupName = m_combo->currentText();
    WriteProfileString(kSettingsSection, kGroupKey, m_groupName);
    QDialog::accept();
}
