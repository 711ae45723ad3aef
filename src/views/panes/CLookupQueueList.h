#pragma once

#include "views/panes/PaneList.h"

#include <functional>

class LookupQueue;

/// The lookup queue pane: the entries waiting in the frame's lookup queue,
/// head first. The frame sets the row count on every timer tick.
class CLookupQueueList final : public PaneList
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CLookupQueueList)

public:
    static constexpr int kControlId = 32772;
    /// `queue` gives the frame's queue; null when there is none.
    explicit CLookupQueueList(std::function<const LookupQueue*()> queue, QWidget* parent = nullptr);

    /// Follows the queue's length: rows are added or removed by the
    /// difference, so scrolling and selection stay.
    void UpdateItemCount() override;

protected:
    QString rowText(int row) override;

private:
    std::function<const LookupQueue*()> m_queue;
};
