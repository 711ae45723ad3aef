#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class CharTemplateWorker;
class CTLDCheckListBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

/// The dialog "Create Domain Names from Templates": expands a template with
/// placeholder characters into every name on a worker thread, then exports
/// a range of the names, joined with the ticked TLDs, to a text file or to
/// the domain finder list. A template that would give more names than the
/// worker may keep is refused before anything starts.
class CCharTemplGenDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CCharTemplGenDlg)

public:
    /// Receives the export list of "Export to program list".
    using AddDomainList = std::function<int(const QStringList&)>;

    explicit CCharTemplGenDlg(AddDomainList addDomainList, QWidget* parent = nullptr);
    ~CCharTemplGenDlg() override;

    /// The generated names (unsorted until an export sorts them).
    const QStringList& names() const { return m_names; }
    /// Handed to the caller with the names; this dialog never fills it.
    const QStringList& tlds() const { return m_tlds; }

    int DoModal();
    void OnInitDialog();
    /// Reads the controls and stores From, To and the template.
    void SaveSettings();
    /// Starts the worker, or asks the running one to stop.
    void OnGenerate();
    void OnExportToFile();
    void OnExportToList();
    void OnSelectAll();
    bool isGenerating() const;
    /// The worker's time of the last finished generation.
    double lastWorkerSeconds() const;

    QLineEdit* templateEdit() const { return m_templateEdit; }
    QLineEdit* fromEdit() const { return m_fromEdit; }
    QLineEdit* toEdit() const { return m_toEdit; }
    QLabel* statusLine() const { return m_status; }
    QPushButton* generateButton() const { return m_generate; }
    QProgressBar* progressBar() const { return m_progress; }
    CTLDCheckListBox* checkList() const { return m_checkList; }

    /// Close, Escape and Enter are refused while the worker runs.
    void reject() override;
    void accept() override;

Q_SIGNALS:
    /// A generation ended (finished or aborted) and its names are in.
    void generationFinished();

private:
    void onProgress(std::uint64_t done);
    void onFinished(QStringList names);
    /// The export list of the From-To range; false (after telling the
    /// user) when there is nothing to export now.
    bool buildExportList(QStringList& list);
    bool refuseWhileBusy(const QString& text);

    AddDomainList m_addDomainList;
    std::unique_ptr<CharTemplateWorker> m_worker;
    QStringList m_names;
    QStringList m_tlds;
    std::uint64_t m_total = 0;
    QLineEdit* m_templateEdit;
    QLineEdit* m_fromEdit;
    QLineEdit* m_toEdit;
    QLabel* m_status;
    QPushButton* m_generate;
    CTLDCheckListBox* m_checkList;
    QCheckBox* m_selectAll;
    QProgressBar* m_progress;
};
