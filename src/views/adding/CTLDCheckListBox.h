#pragma once

#include <QListWidget>
#include <QStringList>

/// The list of TLDs with a check box each. The list of TLDs is shared with
/// other programs through the company-level key and the file
/// "tldslist.txt"; the ticks are this program's own, kept per TLD name in
/// the profile section "TLDs".
class CTLDCheckListBox final : public QListWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CTLDCheckListBox)

public:
    explicit CTLDCheckListBox(QWidget* parent = nullptr);
    ~CTLDCheckListBox() override;

    /// The list used when neither the company key nor the file gives one.
    static QString BuiltInTldList();
    /// The list text: the company key's, else the file's, else the built-in.
    static QString TldListText();
    /// Appends the TLDs sorted without regard to case and unique, with com,
    /// net, org, biz and info (where present) moved to the front in lower
    /// case; the list's count.
    static int LoadTldList(QStringList& list);
    /// Stores the trimmed text in the company key and the file; the number
    /// of TLDs in it.
    static int SaveTldList(const QString& text);

    int FillTldList();
    void RestoreCheckStates();
    void SaveCheckStates();
    void CheckAll(bool ticked);
    /// Appends the ticked TLDs in list order and stores every tick; the
    /// list's count.
    int GetCheckedTlds(QStringList& list);
    /// Lets the user edit the list text; refills the list when it changed
    /// other than in letter case.
    void EditTldList();
    /// Appends each name of [first, end) that is a domain unchanged and
    /// each bare name joined with every ticked TLD; then sorts and drops
    /// duplicates without regard to case. An end of 0 takes every name.
    int ExpandWithCheckedTlds(int first, const QStringList& names, int end, QStringList& result);

    QStringList itemTexts() const;
    QStringList checkedTexts() const;
};
