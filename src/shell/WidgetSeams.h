#pragma once

#include "platform/Clipboard.h"
#include "platform/EventPumpPacer.h"
#include "platform/FileDialogs.h"
#include "platform/MessagePrompter.h"
#include "platform/ProgressReporter.h"
#include "platform/UrlOpener.h"

#include <memory>

class CProgressDlg;

/// Message boxes with plain text; an empty caption shows the product title.
class WidgetMessagePrompter final : public MessagePrompter
{
public:
    MessageAnswer showMessage(const QString& text, const QString& caption, MessageButtons buttons,
                              MessageIcon icon) override;
    MessageAnswer showRichMessage(const QString& html, const QString& caption,
                                  MessageButtons buttons, MessageIcon icon) override;
    MessageAnswer askDestructive(const QString& text, const QString& caption,
                                 MessageButtons buttons) override;
    std::optional<QString> askText(const QString& caption, const QString& prompt,
                                   const QString& initial) override;
};

class WidgetFileDialogs final : public FileDialogs
{
public:
    QString openFileName(const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& suggestedPath,
                         const QString& filter, const QString& defaultSuffix) override;
    QString existingFolder(const QString& caption, const QString& folder) override;
};

class WidgetClipboard final : public Clipboard
{
public:
    QString text() const override;
    bool setText(const QString& text) override;
};

/// Hands http and https addresses to the desktop; refuses every other
/// scheme (never a shell, never a local file).
class WidgetUrlOpener final : public UrlOpener
{
public:
    bool openUrl(const QUrl& url) override;
    bool openTextFile(const QString& path) override;
    static bool isAllowed(const QUrl& url);
    /// Only a regular file named ".txt" goes to the desktop's viewer: a
    /// program or a desktop entry must never be started this way.
    static bool isAllowedTextFile(const QString& path);
};

/// Progress on the progress dialog; the caption goes into its status line.
/// The bar follows every step; the pending events (its repaint, a press of
/// Cancel) are handled at most about every 20 ms.
class WidgetProgressReporter final : public ProgressReporter
{
public:
    WidgetProgressReporter();
    ~WidgetProgressReporter() override;

    bool start(const QString& caption) override;
    void setPercent(int percent) override;
    void setStatus(const QString& text) override;
    bool takeCancel() override;
    void finish() override;

    CProgressDlg& dialog() { return *m_dialog; }

private:
    std::unique_ptr<CProgressDlg> m_dialog;
    EventPumpPacer m_pacer;
    int m_shownPercent = -1;
};
