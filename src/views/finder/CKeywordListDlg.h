#pragma once

#include <QDialog>
#include <QStringList>

#include <array>

class CTLDCheckListBox;
class QCheckBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

/// The dialog "Domain Names From Keywords": merges up to three word lists
/// into candidate names and hands them back with the ticked TLDs. The lists
/// are kept in files of the word-list folder between runs. The merge runs
/// in the OK handler and keeps the window responsive; a second OK (the
/// button then reads "Abort!") stops it and the dialog ends cancelled.
class CKeywordListDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CKeywordListDlg)

public:
    static constexpr int kListCount = 3;

    explicit CKeywordListDlg(QWidget* parent = nullptr);
    ~CKeywordListDlg() override;

    /// The merge result, sorted and unique.
    QStringList names;
    /// The ticked TLDs.
    QStringList tlds;

    int DoModal();
    void OnInitDialog();
    /// The words of list 0..2; none when its "Don't use" box is ticked.
    int GetWordList(int list, QStringList& words) const;
    void MergeWordLists();
    void OnOK();
    void OnAuto(int list);
    void OnClearList(int list);
    void OnLoadFile(int list);
    void OnDontUse(int list);
    void OnSelectAll();
    bool isBusy() const { return m_busy; }
    /// The folder of the word-list files ("WordList" in the application data).
    static QString WordListFolder();

    QPlainTextEdit* listEdit(int list) const { return m_lists.at(size_t(list)); }
    QCheckBox* dontUseBox(int list) const { return m_dontUse.at(size_t(list)); }
    QCheckBox* hyphenBox() const { return m_hyphens; }
    QPushButton* okButton() const { return m_ok; }
    QProgressBar* progressBar() const { return m_progress; }
    CTLDCheckListBox* checkList() const { return m_checkList; }

    void accept() override { OnOK(); }
    /// Cancel during a merge stops it first.
    void reject() override;

private:
    static QString wordListFile(int list);
    /// Tells the user and answers true when the lists would make more names
    /// than a merge may.
    bool refuseOversizedMerge();

    std::array<QPlainTextEdit*, kListCount> m_lists{};
    std::array<QCheckBox*, kListCount> m_dontUse{};
    QCheckBox* m_hyphens;
    QCheckBox* m_selectAll;
    CTLDCheckListBox* m_checkList;
    QProgressBar* m_progress;
    QPushButton* m_ok;
    bool m_busy = false;
    bool m_abort = false;
};
