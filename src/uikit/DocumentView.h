#pragma once

/// A view of a document that a tab view hosts as one of its pages: the tab
/// view hands it its initial update once all pages exist.
class DocumentView
{
public:
    virtual ~DocumentView();
    /// Fills the view for the first time.
    virtual void OnInitialUpdate() = 0;

protected:
    DocumentView() = default;
    DocumentView(const DocumentView&) = default;
    DocumentView& operator=(const DocumentView&) = default;
};
