#pragma once

#include <QTextBrowser>

/// The quick-help pane: a fixed help page whose body shows one topic at a
/// time, taken from a built-in topic file. A topic is a key between double
/// square brackets ("[[na]]"), its HTML, and "[[end]]". Links open in the
/// user's browser (http and https only); the pane itself never navigates.
class CPaneHelpView final : public QTextBrowser
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CPaneHelpView)

public:
    static constexpr int kDefaultTopicResource = 410;
    static constexpr int kPageResource = 409;

    explicit CPaneHelpView(QWidget* parent = nullptr);
    ~CPaneHelpView() override;

    /// Loads the help page and shows the product title as its heading.
    void OnInitialUpdate();
    /// Shows the HTML as the page's body.
    void SetBody(const QString& html);
    QString body() const { return m_body; }
    /// Shows the topic of the key ("" shows "[[na]]"). False, with a short
    /// notice in the pane, when the topic file has no such key.
    bool ShowTopic(const QString& key);
    /// Which built-in topic file the topics come from; read on first use.
    void SetTopicResource(int resourceId);
    int topicResource() const { return m_topicResource; }
    /// Writes the current body into the page again.
    bool SetHtmlBody();

private:
    int m_topicResource = kDefaultTopicResource;
    QString m_body;
    QString m_topics;
    QString m_page;
};
