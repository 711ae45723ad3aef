#pragma once

#include <QString>

#include <functional>
#include <memory>

class CTarnwickFrame;
class ProjectDocument;

/// The one document template of the program: the texts that describe the
/// project files and the factories of the document and its frame.
class CSingleDocTemplate final
{
public:
    using DocumentFactory = std::function<std::unique_ptr<ProjectDocument>()>;
    using FrameFactory = std::function<std::unique_ptr<CTarnwickFrame>()>;

    /// `description` holds the newline-separated texts: window title,
    /// document name, new-file name, filter name, filter extension, file type
    /// id and file type name.
    CSingleDocTemplate(const QString& description, DocumentFactory makeDocument,
                       FrameFactory makeFrame);

    /// E.g. ".Kvsa".
    QString filterExtension() const;
    /// E.g. "Kestrava Files (*.Kvsa)".
    QString filterName() const;
    /// A file-dialog filter that finds the project files whatever the letter
    /// case of their extension.
    QString fileDialogFilter() const;

    std::unique_ptr<ProjectDocument> createDocument() const;
    std::unique_ptr<CTarnwickFrame> createFrame() const;

private:
    QString part(int index) const;

    QString m_description;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
};
