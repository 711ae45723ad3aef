#pragma once

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class CPersistentComboBox;
class CReadOnlyEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QThread;

/// "Whois Diagnostics": asks any whois server about any name by hand,
/// finds a TLD's whois server on its root-zone database page, looks up a
/// surely unregistered name for the server's "not registered" text, and
/// stores server and text in the whois setup. Queries and the page request
/// run on worker threads; the dialog stays responsive.
class CPopWhoisDlg : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CPopWhoisDlg)

public:
    explicit CPopWhoisDlg(QWidget* parent = nullptr);
    /// Stops running work (it ends at its next step) and waits for it.
    ~CPopWhoisDlg() override;

    int DoModal();
    void OnInitDialog();
    void OnWhoisGo();
    void OnFindWhoisServer();
    void OnFindSearchToken();
    void OnConfigureWhois();

    /// "host" or "host port": the server and the port (43 when none, or negative).
    static void SplitServerAndPort(const QString& text, QString& server, int& port);
    /// The TLD a "Find" looks up: trimmed of punctuation, its last label,
    /// in ASCII form and lower case; empty when nothing is left.
    static QString RootZoneTld(const QString& text);
    /// The whois server and registration address of a root-zone page.
    static void ParseRootZonePage(const QString& page, QString& server, QString& address);
    /// The database page of an ASCII TLD under `base` (no trailing "/").
    static QString RootZonePageUrl(const QString& base, const QString& tld);

    /// True while a query or a page request runs.
    bool isBusy() const { return !m_workers.empty(); }
    /// The server the last "Find" found (empty when none or not a host name).
    QString foundServer() const { return m_foundServer; }
    QString registrationAddress() const { return m_registrationAddress; }

    CPersistentComboBox& queryBox() const { return *m_query; }
    CPersistentComboBox& serverBox() const { return *m_server; }
    CReadOnlyEdit& replyBox() const { return *m_reply; }
    QLineEdit& tldEdit() const { return *m_tld; }
    QLineEdit& tokenEdit() const { return *m_token; }
    QLabel& foundServerLabel() const { return *m_foundLabel; }
    QLabel& registrationLink() const { return *m_registrationLink; }
    QLabel& helpLink() const { return *m_helpLink; }
    QPushButton& goButton() const { return *m_go; }

Q_SIGNALS:
    /// A query or page request finished and its result is shown.
    void workDone();

protected:
    void done(int result) override;

private:
    /// Runs `work` on a worker thread, then `finished` on this thread.
    void runInBackground(std::function<void()> work, std::function<void()> finished);
    void showRootZoneResult(bool ok, const QString& page);
    void showFoundServer();

    CPersistentComboBox* m_query;
    CPersistentComboBox* m_server;
    QPushButton* m_go;
    CReadOnlyEdit* m_reply;
    QLineEdit* m_tld;
    QPushButton* m_find;
    QLabel* m_foundLabel;
    QLabel* m_registrationLink;
    QLineEdit* m_token;
    QLabel* m_helpLink;
    QString m_foundServer;
    QString m_registrationAddress;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::vector<QThread*> m_workers;
};
