/*
 * Implements the application's prompting, file-choosing, clipboard, opening and progress
 * interfaces with Qt widgets. The message-box methods all go through one helper, which maps the
 * neutral button and icon enums to Qt's, runs a modal box over the active window and maps the
 * pressed button back. The file dialogs report a cancelled choice as an empty string, whereas the
 * text prompt returns an empty optional. Opening an address or a text file first has to pass a
 * static check. The progress reporter owns one dialog, and start prepares it for the percentages
 * that follow.
 */
#include "shell/WidgetSeams.h"

#include "foundation/HiddenText.h"
#include "uikit/CProgressDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::StandardButtons standardButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    // Only a value outside the enumerators gets here; Ok still gives the box a button to close it
    // with.
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Maps the result of QMessageBox::exec to the neutral answer. The button set matters only when the
// result is none of the listed buttons: a YesNo box then answers No, because its caller never
// offered Cancel.
MessageAnswer answerOf(int button, MessageButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Abort:
        return MessageAnswer::Abort;
    case QMessageBox::Retry:
        return MessageAnswer::Retry;
    case QMessageBox::Ignore:
        return MessageAnswer::Ignore;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        // Closed without a button (Escape, close box): what that means for
        // each set of buttons.
        if (buttons == MessageButtons::Ok)
            return MessageAnswer::Ok;
        if (buttons == MessageButtons::YesNo)
            return MessageAnswer::No;
        if (buttons == MessageButtons::AbortRetryIgnore)
            return MessageAnswer::Abort;
        // The sets left over, OkCancel, YesNoCancel and RetryCancel, all contain Cancel.
        return MessageAnswer::Cancel;
    }
}

QWidget* dialogParent()
{
    // Looked up on each call, so a dialog opens over whichever window is active then. This is null
    // when no window of the application is active, and the dialog then has no parent.
    return QApplication::activeWindow();
}

} // namespace

namespace {

/// A message box over the active window; `defaultNo` makes No (else Cancel)
/// the default button.
MessageAnswer RunMessageBox(const QString& text, const QString& caption, MessageButtons buttons,
                            QMessageBox::Icon icon, Qt::TextFormat format, bool defaultNo = false)
{
    QMessageBox box(icon, caption.isEmpty() ? GetProductTitle() : caption, text,
                    standardButtons(buttons), dialogParent());
    // Set explicitly because Qt's default, AutoText, would guess and render plain text that looks
    // like markup.
    box.setTextFormat(format);
    if (defaultNo) {
        // button() returns null for a button the box lacks. An OkCancel box has no No, so Cancel
        // is taken; an Ok box has neither, and Qt keeps its own choice of default.
        QAbstractButton* safe = box.button(QMessageBox::No);
        if (!safe)
            safe = box.button(QMessageBox::Cancel);
        // setDefaultButton needs a QPushButton while button() returns the base type; the cast
        // passes null through.
        if (auto* button = qobject_cast<QPushButton*>(safe))
            box.setDefaultButton(button);
    }
    return answerOf(box.exec(), buttons);
}

} // namespace

MessageAnswer WidgetMessagePrompter::showMessage(const QString& text, const QString& caption,
                                                 MessageButtons buttons, MessageIcon icon)
{
    // Messages carry outside text (server replies, file names).
    return RunMessageBox(text, caption, buttons, boxIcon(icon), Qt::PlainText);
}

MessageAnswer WidgetMessagePrompter::showRichMessage(const QString& html, const QString& caption,
                                                     MessageButtons buttons, MessageIcon icon)
{
    // Tags are interpreted here, so plain values placed in the html must be escaped by the caller.
    return RunMessageBox(html, caption, buttons, boxIcon(icon), Qt::RichText);
}

MessageAnswer WidgetMessagePrompter::askDestructive(const QString& text, const QString& caption,
                                                    MessageButtons buttons)
{
    // The last argument makes Enter choose No or Cancel, so confirming takes a deliberate step.
    return RunMessageBox(text, caption, buttons, QMessageBox::Warning, Qt::PlainText, true);
}

std::optional<QString> WidgetMessagePrompter::askText(const QString& caption, const QString& prompt,
                                                      const QString& initial)
{
    // getText returns an empty string both for Cancel and for an empty entry confirmed with OK;
    // only this flag tells them apart.
    bool ok = false;
    const QString text =
        QInputDialog::getText(dialogParent(), caption.isEmpty() ? GetProductTitle() : caption,
                              prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString WidgetFileDialogs::openFileName(const QString& caption, const QString& folder,
                                        const QString& filter)
{
    return QFileDialog::getOpenFileName(dialogParent(), caption, folder, filter);
}

QString WidgetFileDialogs::saveFileName(const QString& caption, const QString& suggestedPath,
                                        const QString& filter, const QString& defaultSuffix)
{
    // The static getSaveFileName takes no default suffix, so the dialog is set up by hand.
    QFileDialog dialog(dialogParent(), caption, suggestedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user type the name of a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds the suffix to a bare name before it asks about
    // overwriting, so the question names the file that will be written.
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.front();
}

QString WidgetFileDialogs::existingFolder(const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(dialogParent(), caption, folder);
}

QString WidgetClipboard::text() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // An empty result means either no clipboard or a clipboard without text.
    return clipboard ? clipboard->text() : QString();
}

bool WidgetClipboard::setText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text);
    return true;
}

// Requires a valid address, a host and a web scheme together. An ftp address with a host fails on
// the scheme alone; an http address without a host fails as well.
bool WidgetUrlOpener::isAllowed(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
}

bool WidgetUrlOpener::openUrl(const QUrl& url)
{
    if (!isAllowed(url))
        return false;
    return QDesktopServices::openUrl(url);
}

bool WidgetUrlOpener::isAllowedTextFile(const QString& path)
{
    // isFile follows symbolic links, hence the separate isSymLink test. suffix() is the part after
    // the last dot, so "notes.txt.exe" is refused and "NOTES.TXT" is accepted.
    const QFileInfo file(path);
    return !path.isEmpty() && file.isFile() && !file.isSymLink() &&
           file.suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0;
}

bool WidgetUrlOpener::openTextFile(const QString& path)
{
    if (!isAllowedTextFile(path))
        return false;
    // fromLocalFile keeps a relative path relative, so the path is made absolute first.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

WidgetProgressReporter::WidgetProgressReporter() : m_dialog(std::make_unique<CProgressDlg>()) {}

// Defined here because unique_ptr needs the complete CProgressDlg to delete it, and the header
// only declares the class.
WidgetProgressReporter::~WidgetProgressReporter() = default;

bool WidgetProgressReporter::start(const QString& caption)
{
    const bool shown = m_dialog->Create();
    if (!caption.isEmpty())
        m_dialog->SetStatusText(caption);
    m_dialog->SetPos(0);
    m_pacer.passed();
    // Matches the position just set, so a following setPercent(0) has nothing to redraw unless the
    // pacer is due.
    m_shownPercent = 0;
    return shown;
}

void WidgetProgressReporter::setPercent(int percent)
{
    // When the pacer is due, SetPos runs even for a repeated value. Otherwise only a change is
    // drawn: after 39, the calls 40, 40, 41 lead to ShowPos(40) and ShowPos(41).
    if (m_pacer.due())
        m_dialog->SetPos(percent);
    else if (percent != m_shownPercent)
        m_dialog->ShowPos(percent);
    m_shownPercent = percent;
}

void WidgetProgressReporter::setStatus(const QString& text)
{
    m_dialog->SetStatusText(text);
}

bool WidgetProgressReporter::takeCancel()
{
    return m_dialog->TakeCancel();
}

void WidgetProgressReporter::finish()
{
    // m_dialog is not reset, so the dialog object stays owned by the reporter until its
    // destructor.
    m_dialog->DestroyWindow();
}
