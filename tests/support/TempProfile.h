#pragma once

#include <QString>
#include <QTemporaryDir>

/// A fresh temporary folder that the profile registry uses as its config
/// root for the life of a test.
class TempProfile final
{
public:
    TempProfile();
    ~TempProfile();
    TempProfile(const TempProfile&) = delete;
    TempProfile& operator=(const TempProfile&) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_before;
};
