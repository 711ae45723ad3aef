#pragma once

#include <QString>

/// File and folder choosers. An empty result means the user cancelled.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    /// `filter` uses the Qt form, e.g. "Text files (*.txt);;All files (*)".
    virtual QString openFileName(const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    /// A name typed without an extension gets `defaultSuffix` (e.g. "csv";
    /// empty adds none) before the dialog asks about overwriting it, as
    /// `withDefaultSuffix` describes.
    virtual QString saveFileName(const QString& caption, const QString& suggestedPath,
                                 const QString& filter, const QString& defaultSuffix) = 0;
    virtual QString existingFolder(const QString& caption, const QString& folder) = 0;

    /// The save dialog's rule: a file name without any dot gets "." and the
    /// suffix (a leading dot of the suffix is dropped); a name with a dot,
    /// a folder path, an empty path or an empty suffix stays as it is.
    static QString withDefaultSuffix(const QString& path, const QString& defaultSuffix);
};
