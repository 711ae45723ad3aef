#pragma once

#include "domaindata/ViewUpdateHint.h"
#include "uikit/DocumentView.h"
#include "uikit/propertygrid/PropertyGridHandler.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CKestravaDoc;
class CXTPPropertyGridEx;

/// The "Details / Edit" page under the domain list: every field of the
/// selected domain in a property grid, grouped by category. A value the
/// user commits is written into the domain's row at once, stamps the row as
/// manually edited (and by default write-protects it, so that later lookups
/// keep the edit) and redraws the row in every view.
class CDomainPropertyView final : public QWidget, public DocumentView, public PropertyGridHandler
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDomainPropertyView)

public:
    static constexpr int kGridId = 5000;
    /// Shows a notice on the main window: heading, text, minimum minutes
    /// between two notices.
    using Notifier = std::function<void(const QString&, const QString&, int)>;

    explicit CDomainPropertyView(QWidget* parent = nullptr);
    ~CDomainPropertyView() override;

    /// Attaches the document whose updates the page follows.
    void SetDocument(CKestravaDoc* document);
    /// Replaces the main window's notice (tests).
    void setNotifier(Notifier notifier) { m_notifier = std::move(notifier); }

    CXTPPropertyGridEx& grid() const { return *m_grid; }
    void OnInitialUpdate() override;
    /// A document update; refills the grid when it concerns the domain shown
    /// or another domain is selected.
    void OnUpdate(ViewUpdateHint hint, qint64 number);

protected:
    void OnGridValueChanged(PropertyGridItem* item) override;

private:
    void fill(const QString& selected);
    /// Another project replaces the open one: nothing is shown until the
    /// views are told what is selected in it.
    void forgetShownDomain();
    /// Writes one field of the domain's row; the number of values written.
    int writeField(const QString& domain, const QString& name, const QString& type,
                   PropertyGridItem* item);
    void stampManualEdit(const QString& domain, bool protect);
    void notifyRefused();

    CXTPPropertyGridEx* m_grid;
    QPointer<CKestravaDoc> m_document;
    Notifier m_notifier;
};
