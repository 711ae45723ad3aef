#pragma once

#include "uikit/DocumentView.h"

#include <QPlainTextEdit>

/// A read-only text view in Verdana on a very light cyan: the user can
/// select and copy, never type. Text is always plain.
class CReadOnlyEditView : public QPlainTextEdit, public DocumentView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CReadOnlyEditView)

public:
    explicit CReadOnlyEditView(QWidget* parent = nullptr);
    ~CReadOnlyEditView() override;

    QColor backgroundColour() const { return m_background; }
    void OnInitialUpdate() override;

protected:
    /// Changes the colour behind the text.
    void setBackgroundColour(const QColor& colour);

private:
    QColor m_background{245, 255, 255};
};
