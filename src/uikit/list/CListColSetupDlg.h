#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

/// The Setup Columns dialog: the user ticks the columns a list shows from a
/// catalogue, orders them and gives each a width (0 hides it) and a freeze
/// flag. It edits a column spec with widths; the caller applies and saves
/// the result after OK. In copy mode it picks the columns of a copy and
/// hides the width and freeze controls.
///
/// The entry whose settings the controls show is written into the spec
/// when the selection leaves it, when it is moved and on OK; ticking an
/// entry selects it. Columns of the
/// spec that the catalogue lacks stay ticked and cannot be unticked; a
/// title the catalogue names twice (in any letter case) is listed once.
class CListColSetupDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CListColSetupDlg)

public:
    explicit CListColSetupDlg(QWidget* parent = nullptr);
    ~CListColSetupDlg() override;

    void setSpec(const QString& spec) { m_spec = spec; }
    QString spec() const { return m_spec; }
    void setCatalogue(const QString& catalogue) { m_catalogue = catalogue; }
    void setSection(const QString& section) { m_section = section; }
    void setCaption(const QString& caption) { m_caption = caption; }
    void setPrompt(const QString& prompt) { m_prompt = prompt; }
    void setCopyMode(bool on) { m_copyMode = on; }
    /// The copy mode's caption, prompt and hidden controls.
    void setUpForCopy();

    /// Fills the check list from the spec and the catalogue; runs when the
    /// dialog is first shown.
    void OnInitDialog();
    /// Writes the previous entry's settings into the spec, then shows the
    /// selected entry's.
    void OnSelChangeColumns();
    void OnMoveUp();
    void OnMoveDown();
    /// Commits the selected entry and closes with OK.
    void OnOK();

    QListWidget& checkList() const { return *m_list; }
    QLineEdit& widthEdit() const { return *m_width; }
    QCheckBox& freezeBox() const { return *m_freeze; }
    QLabel& promptLabel() const { return *m_promptLabel; }
    QLabel& widthLabel() const { return *m_widthLabel; }
    /// Selects an entry as a click does (the selection change runs).
    void selectEntry(int row);
    /// Ticks or unticks an entry, as a click on its box does (which also
    /// selects it).
    void setEntryTicked(int row, bool ticked);

    void accept() override { OnOK(); }
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void moveSelected(int step);
    void addEntry(const QString& title, bool ticked, bool canUntick);

    QString m_spec;
    QString m_catalogue;
    QString m_section;
    QString m_caption;
    QString m_prompt;
    bool m_copyMode = false;
    QString m_currentTitle;
    bool m_initialised = false;
    bool m_programmaticChange = false;
    QLabel* m_promptLabel;
    QListWidget* m_list;
    QPushButton* m_up;
    QPushButton* m_down;
    QLabel* m_widthLabel;
    QLineEdit* m_width;
    QCheckBox* m_freeze;
};
