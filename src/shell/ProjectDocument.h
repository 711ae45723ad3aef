#pragma once

#include <QString>

/// What the application object and the frame ask of the open project
/// document. The document class implements it; the shell never sees more.
class ProjectDocument
{
public:
    virtual ~ProjectDocument() = default;

    /// The document's title: the open project's name ("Untitled" when none).
    virtual QString title() const = 0;
    /// Asks to save changes, then opens a project file into the document.
    /// False when the user cancelled or the file cannot be read (the user was
    /// told); the open project then stays as it was.
    virtual bool openFile(const QString& path) = 0;
    /// The open project's file; empty when none is open.
    virtual QString pathName() const = 0;
    /// Gives the user the chance to save changes; false when the user
    /// cancels and the document must stay open.
    virtual bool saveModified() = 0;
    /// Creates a new, empty project of that name in the data store folder
    /// and makes it the open project. The document reports its own failures.
    /// False when no project was made (cancelled or refused): the open one
    /// stays.
    virtual bool newProject(const QString& name, const QString& dataFolder) = 0;
    /// Saves the open project under a new name in the data store folder and
    /// makes the copy the open project. False when it was not saved (the
    /// user was told): the open project keeps its name and file.
    virtual bool saveProjectAs(const QString& name, const QString& dataFolder) = 0;
    /// Opens the named project of the data store folder.
    virtual bool openProjectByName(const QString& name, const QString& dataFolder) = 0;
};
