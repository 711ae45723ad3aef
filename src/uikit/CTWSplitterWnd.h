#pragma once

#include <QSplitter>

/// The frames' splitter: two panes side by side or one above the other,
/// without a frame of its own, that remembers the size of its first pane in
/// the profile ("<key>-Row"/"Height" for two rows, "<key>-Column"/"Width"
/// for two columns). A pane may be dragged down to nothing and comes back so.
class CTWSplitterWnd final : public QSplitter
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CTWSplitterWnd)

public:
    explicit CTWSplitterWnd(Qt::Orientation orientation = Qt::Horizontal,
                            QWidget* parent = nullptr);
    ~CTWSplitterWnd() override;

    void SetProfileKey(const QString& key);
    /// Sizes the first pane from the profile (200 pixels when nothing is
    /// stored). Call once both panes exist; before the splitter is shown
    /// the size is kept until it has its real size (paneSizesApplied).
    void LoadPaneSizes();
    /// Stores the first pane's current size.
    void SavePaneSizes();
    /// Whether stored sizes wait for the splitter to be shown.
    bool hasPendingPaneSizes() const { return m_pendingFirst >= 0; }

    int rowCount() const;
    int columnCount() const;

Q_SIGNALS:
    /// The stored sizes were applied to the splitter's real size.
    void paneSizesApplied();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyPendingSizes();

    QString m_rowSection;
    QString m_columnSection;
    int m_pendingFirst = -1;
};
