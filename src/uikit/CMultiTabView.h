#pragma once

#include <QList>
#include <QIcon>
#include <QWidget>

#include <functional>

class QTabWidget;

/// A view whose whole area is a tab control; each tab holds a child view of
/// the same document. A subclass adds its pages in CreateTabs; the base
/// keeps the tabs filling the view, hands the initial update to every page
/// and takes the tabs' look from the main window.
class CMultiTabView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMultiTabView)

public:
    static constexpr int kTabControlId = 1441;
    static constexpr int kFirstPageId = 0xE900;
    static constexpr int kImageCount = 13;
    /// Tab image 5 is a page, image 6 a magnifier.
    static constexpr int kPageImage = 5;
    static constexpr int kMagnifierImage = 6;

    explicit CMultiTabView(QWidget* parent = nullptr);
    ~CMultiTabView() override;

    /// Builds the tabs (CreateTabs) and applies the theme; 0.
    int OnCreate();
    /// Runs the initial update of every page that is a document view, in
    /// tab order.
    void OnInitialUpdate();

    /// Makes a page with `create` (given the tab control as parent) and adds
    /// it as the next tab; null, with no tab added, when the page cannot be
    /// made.
    QWidget* AddView(const std::function<QWidget*(QWidget* parent)>& create, const QString& caption,
                     int image);
    /// Builds the tab images; false when they cannot be made.
    bool CreateImageList();

    QTabWidget* tabControl() const { return m_tabs; }
    const QList<QIcon>& images() const { return m_images; }
    int appearance() const { return m_appearance; }
    int colorSet() const { return m_colorSet; }

    /// Takes the tab appearance and colour from the main window; without
    /// one the tabs keep their look.
    virtual void ApplyTheme();

protected:
    /// Adds the pages; 0.
    virtual int CreateTabs();
    /// Another tab was chosen (not called while tabs are being added).
    virtual void OnTabChanged(int index);
    void setAppearance(int appearance) { m_appearance = appearance; }

private:
    QTabWidget* m_tabs;
    QList<QIcon> m_images;
    int m_appearance = -1;
    int m_colorSet = -1;
    bool m_adding = false;
};
