#pragma once

#include "uikit/CModelessDlg.h"

class CReadOnlyEdit;
class QLabel;

/// The product news window: the news as plain text, read-only, and a link
/// under it that opens only http and https addresses in the browser.
class CNewsDialog final : public CModelessDlg
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CNewsDialog)

public:
    explicit CNewsDialog(QWidget* parent = nullptr);
    ~CNewsDialog() override;

    bool CreateModeless(QWidget* owner, bool show, int unused) override;
    bool InitContent() override;

    void setNews(const QString& text, const QString& linkAddress, const QString& linkText);
    /// Puts the caption, the text and the link into the window.
    void ShowNews();
    /// Opens the link's address when it is an http or https address.
    void OpenLink();

    CReadOnlyEdit* newsEdit() const { return m_edit; }
    QLabel* link() const { return m_link; }

private:
    CReadOnlyEdit* m_edit;
    QLabel* m_link;
    QString m_newsText;
    QString m_linkAddress;
    QString m_linkText;
};
