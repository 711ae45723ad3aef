#pragma once

#include <QPointer>
#include <QStringList>

#include <vector>

class CModelessDlg;
class QWidget;

/// The main window's tool windows by name: a command shows a window by
/// name and the registry creates it on first use. Names are unique without
/// regard to letter case. The registry never deletes a window.
class CModelessWindowRegistry final
{
public:
    explicit CModelessWindowRegistry(QWidget* owner);
    ~CModelessWindowRegistry();
    CModelessWindowRegistry(const CModelessWindowRegistry&) = delete;
    CModelessWindowRegistry& operator=(const CModelessWindowRegistry&) = delete;

    /// The index of a name, without regard to case; -1 when unknown.
    int Find(const QString& name) const;
    /// False, and nothing changes, when the name is already registered.
    bool Add(const QString& name, CModelessDlg* window);
    /// Creates the window on first use, shows a hidden one and leaves a
    /// visible one alone. False for an unknown name or no window.
    bool Show(const QString& name);
    bool Hide(const QString& name);
    CModelessDlg* window(const QString& name) const;

private:
    QWidget* m_owner;
    std::vector<QPointer<CModelessDlg>> m_windows;
    QStringList m_names;
};
