#pragma once

#include <QDialog>
#include <QStringList>

class LookupKindCheckList;
class QCheckBox;

/// "Stop Lookups": the kinds of lookup to remove from the queue.
class CStopLookupDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CStopLookupDlg)

public:
    explicit CStopLookupDlg(QWidget* parent = nullptr);

    /// The queue kinds of the ticked items, in list order; set by OK.
    const QStringList& kinds() const { return m_kinds; }
    LookupKindCheckList& itemList() const { return *m_items; }
    QCheckBox& selectAllBox() const { return *m_selectAll; }

    void accept() override;

private:
    QStringList m_kinds;
    LookupKindCheckList* m_items;
    QCheckBox* m_selectAll;
};
