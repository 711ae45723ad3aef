/*
 * Offers a list of TLDs to tick and expands bare names with the ticked ones. The list text comes
 * from the first source that has one, is split and sorted, and becomes one item per TLD, with its
 * tick read from the profile. Editing stores the new text and then refills the list from it. A
 * changed tick stays in its item until SaveCheckStates runs, which reading the ticked TLDs and
 * expanding names both trigger.
 */
#include "views/adding/CTLDCheckListBox.h"

#include "foundation/StringListUtils.h"
#include "foundation/TextHelpers.h"
#include "lookup/TldListFile.h"
#include "platform/RegistryProfile.h"
#include "uikit/CMultiRowEntryDlg.h"

#include <algorithm>

namespace {

const QString kTldSection = QStringLiteral("TLDs");
const QString kUserAppend = QStringLiteral("User Append");
const QString kTldListValue = QStringLiteral("TLD List");
const QStringView kSeparators = u"\r\n\t;, ";

QString StoredListText()
{
    return ReadCompanyProfileString(kUserAppend, kTldListValue);
}

/// The text the editor starts with: the stored value as it is, else the
/// file's or the built-in list with each line on its own row.
QString EditorStartText()
{
    QString text = StoredListText();
    if (!text.isEmpty())
        return text;
    if (!ReadTldListFile(text))
        text = CTLDCheckListBox::BuiltInTldList();
    return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

QString WithLineFeeds(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

CTLDCheckListBox::CTLDCheckListBox(QWidget* parent) : QListWidget(parent) {}

CTLDCheckListBox::~CTLDCheckListBox() = default;

QString CTLDCheckListBox::BuiltInTldList()
{
    return QStringLiteral("com net org edu co.uk com.au ca co.in in\n"
                          "guru tips domains solutions support institute\n"
                          "repair today photos photography camera\n"
                          "technology management company directory\n"
                          "de fr info biz aero coop name ws nl nu nz\n"
                          "us tw se eu asia mobi cn it hk be ch tv ie");
}

QString CTLDCheckListBox::TldListText()
{
    QString text = StoredListText();
    if (!text.isEmpty())
        return text;
    // A file that reads well but is empty counts as no list, so the built-in one is used.
    if (ReadTldListFile(text) && !text.isEmpty())
        return text;
    return BuiltInTldList();
}

int CTLDCheckListBox::LoadTldList(QStringList& list)
{
    SplitString(TldListText(), list, kSeparators);
    SortUnique(false, list);
    // Each TLD found is put at the very front, so the loop runs in reverse of the wanted order:
    // com, de, net, org becomes org, com, de, net, then net, org, com, de, and finally com, net,
    // org, de.
    for (const QString& tld : {QStringLiteral("info"), QStringLiteral("biz"), QStringLiteral("org"),
                               QStringLiteral("net"), QStringLiteral("com")}) {
        const auto at = std::find_if(list.begin(), list.end(), [&](const QString& entry) {
            return entry.compare(tld, Qt::CaseInsensitive) == 0;
        });
        if (at == list.end())
            continue;
        // The erase comes before the prepend, which may invalidate the iterator. Prepending the
        // loop's own text turns a stored "COM" into "com".
        list.erase(at);
        list.prepend(tld);
    }
    return static_cast<int>(list.size());
}

int CTLDCheckListBox::SaveTldList(const QString& text)
{
    const QString trimmed = text.trimmed();
    // An empty text is stored as well. TldListText then passes over it to the file and, if that is
    // empty too, to the built-in list.
    WriteCompanyProfileString(QString::fromUtf16(kCompanyText), WhoisProfileName(), kUserAppend,
                              kTldListValue, trimmed);
    WriteTldListFile(trimmed); // a file that cannot be written is not reported
    QStringList tlds;
    return SplitString(trimmed, tlds, kSeparators);
}

int CTLDCheckListBox::FillTldList()
{
    clear();
    QStringList tlds;
    LoadTldList(tlds);
    for (const QString& tld : tlds) {
        auto* item = new QListWidgetItem(tld, this);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Ticks are looked up by TLD name and not by position, so they survive a reordered list; a TLD
    // without a stored value is unticked.
    RestoreCheckStates();
    return count();
}

void CTLDCheckListBox::RestoreCheckStates()
{
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* entry = item(i);
        const bool ticked = GetProfileInt(kTldSection, entry->text(), 0) != 0;
        entry->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
}

void CTLDCheckListBox::SaveCheckStates()
{
    for (int i = 0; i < count(); ++i) {
        const QListWidgetItem* entry = item(i);
        WriteProfileInt(kTldSection, entry->text(), entry->checkState() == Qt::Checked ? 1 : 0);
    }
}

void CTLDCheckListBox::CheckAll(bool ticked)
{
    for (int i = 0; i < count(); ++i)
        item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

int CTLDCheckListBox::GetCheckedTlds(QStringList& list)
{
    list << checkedTexts();
    SaveCheckStates();
    // Counts what the caller's list already held: two entries there and three ticks give 5.
    return static_cast<int>(list.size());
}

void CTLDCheckListBox::EditTldList()
{
    CMultiRowEntryDlg dialog(this);
    dialog.caption = QStringLiteral("Edit TLD List");
    dialog.prompt = QStringLiteral(
        "Please type in all the TLDs that should appear as check boxes. Separate each entry "
        "with a space, comma, line-feed or semicolon.");
    dialog.hidePosition = true;
    const QString initial = EditorStartText();
    dialog.text = initial;
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // The text box cannot keep a bare line feed apart from CR LF.
    if (WithLineFeeds(dialog.text).compare(WithLineFeeds(initial), Qt::CaseInsensitive) == 0)
        return;
    SaveTldList(dialog.text);
    FillTldList();
}

int CTLDCheckListBox::ExpandWithCheckedTlds(int first, const QStringList& names, int end,
                                            QStringList& result)
{
    QStringList tlds;
    GetCheckedTlds(tlds);
    const int nameCount = static_cast<int>(names.size());
    end = std::min(end, nameCount);
    // An end of 0 resets first as well, so first 2 and end 0 with five names takes all five. A
    // negative end takes none.
    if (end == 0) {
        first = 0;
        end = nameCount;
    }
    for (int i = std::max(first, 0); i < end; ++i) {
        QString name = names.at(i).toLower();
        if (name.isEmpty())
            continue;
        // Works on the name in place and may leave nothing of it, hence the second check for
        // empty.
        MakeDomainLabel(name);
        if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
            continue;
        // A dot marks a full domain. With com and net ticked, "shop" gives shop.com and shop.net,
        // while "example.org" stays as it is; with nothing ticked, bare names add nothing.
        if (name.contains(QLatin1Char('.'))) {
            result << name;
            continue;
        }
        for (const QString& tld : tlds)
            result << name + QLatin1Char('.') + tld;
    }
    // Sorts the whole of result, including entries from before the call, so new names are not
    // necessarily at its end.
    return SortUnique(false, result);
}

QStringList CTLDCheckListBox::itemTexts() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << item(i)->text();
    return texts;
}

QStringList CTLDCheckListBox::checkedTexts() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i) {
        if (item(i)->checkState() == Qt::Checked)
            texts << item(i)->text();
    }
    return texts;
}
