#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;

/// "Select Color Scheme": loads a style file or returns to the built-in
/// one, picks one of its colour schemes and switches toolbar captions,
/// large toolbar buttons and the ribbon. Every change is written to the
/// settings and applied to the main window at once.
class CColorThemeDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CColorThemeDlg)

public:
    /// `schemes` are the colour schemes of the current style file.
    explicit CColorThemeDlg(const QStringList& schemes, QWidget* parent = nullptr);
    ~CColorThemeDlg() override;

    /// The text a scheme is listed with: without "normal" and ".ini", in
    /// title case.
    static QString SchemeDisplayText(const QString& scheme);

    void OnDefaultStyle();
    void OnLoadStyleFile();
    /// Loads the style file's schemes and applies the one the list shows;
    /// a file that cannot be used is reported and changes nothing.
    void ApplyStyleFile(const QString& path);
    void OnSchemeSelected(int index);
    void OnToolbarLabels();
    void OnLargeButtons();
    void OnUseRibbon();

    QComboBox* schemeCombo() const { return m_combo; }
    QCheckBox* labelsCheck() const { return m_labels; }
    QCheckBox* largeCheck() const { return m_large; }
    QCheckBox* ribbonCheck() const { return m_ribbon; }
    QString styleFileText() const;
    bool changed() const { return m_changed; }

private:
    void FillSchemeCombo();
    void UpdateRibbonDependentChecks();

    QStringList m_schemes;
    QComboBox* m_combo;
    QLabel* m_styleFile;
    QCheckBox* m_labels;
    QCheckBox* m_large;
    QCheckBox* m_ribbon;
    bool m_changed = false;
};
