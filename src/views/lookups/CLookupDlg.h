#pragma once

#include <QDialog>

class LookupKindCheckList;
class QCheckBox;
class QComboBox;
class QLineEdit;

/// "Domain Lookups": which lookups to queue, for which domains, and how old
/// a domain's data must be before it is looked up again. Opens with the
/// choices of the last OK.
class CLookupDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CLookupDlg)

public:
    explicit CLookupDlg(QWidget* parent = nullptr);

    /// The bits of the ticked kinds (0x1 whois, 0x2 DNS); set by OK.
    quint32 lookupMask() const { return m_lookupMask; }
    /// 0 only the highlighted domains, 1 all domains.
    int lookupMode() const { return m_lookupMode; }
    int lookupInterval() const { return m_lookupInterval; }

    LookupKindCheckList& itemList() const { return *m_items; }
    QComboBox& modeCombo() const { return *m_mode; }
    QLineEdit& intervalEdit() const { return *m_interval; }
    QCheckBox& selectAllBox() const { return *m_selectAll; }

    void accept() override;

private:
    quint32 m_lookupMask = 0;
    int m_lookupMode = 0;
    int m_lookupInterval = 1440;
    LookupKindCheckList* m_items;
    QCheckBox* m_selectAll;
    QComboBox* m_mode;
    QLineEdit* m_interval;
};
