#pragma once

#include <QListWidget>

/// The check list of the lookup dialogs: one item per kind of lookup the
/// user can queue or stop ("Domain Whois", then "DNS").
class LookupKindCheckList final : public QListWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LookupKindCheckList)

public:
    explicit LookupKindCheckList(QWidget* parent = nullptr);

    /// The item texts, in list order.
    static QStringList ItemTexts();
    bool isItemChecked(int row) const;
    void setItemChecked(int row, bool checked);
    void setAllChecked(bool checked);
};
