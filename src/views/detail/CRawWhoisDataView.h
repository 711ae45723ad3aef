#pragma once

#include "domaindata/ViewUpdateHint.h"
#include "uikit/CReadOnlyEditView.h"

#include <QPointer>

#include <optional>

class CKestravaDoc;

/// A page of the detail tabs that shows the selected domain's stored whois
/// reply as plain text: the registry's (mode 1) or the registrar's (mode 2).
/// It rebuilds its text whenever the document announces a change that
/// concerns the selected domain, and keeps it for changes of other rows.
class CRawWhoisDataView final : public CReadOnlyEditView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CRawWhoisDataView)

public:
    enum Mode
    {
        RegistryText = 1,
        RegistrarText = 2,
    };

    static QString EmptyProjectText();
    static QString NoRegistryText();
    static QString NoRegistrarText();

    explicit CRawWhoisDataView(QWidget* parent = nullptr);
    ~CRawWhoisDataView() override;

    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    /// Attaches the document whose updates the page follows.
    void SetDocument(CKestravaDoc* document);

    void OnInitialUpdate() override;
    /// Rebuilds the text unless the update concerns another domain.
    void OnUpdate(ViewUpdateHint hint, qint64 number);

private:
    /// The page's text for the document as it is; nothing when the update
    /// concerns another domain.
    std::optional<QString> textFor(ViewUpdateHint hint, qint64 number);
    void show(QString text);

    QPointer<CKestravaDoc> m_document;
    QString m_shown;
    int m_mode = RegistryText;
};
