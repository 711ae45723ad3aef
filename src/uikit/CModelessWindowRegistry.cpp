/*
 * Keeps names and window pointers in two parallel lists and looks a window up by its name's index.
 * Show and Hide both start from that lookup, and creation is put off until the first Show.
 */
#include "uikit/CModelessWindowRegistry.h"

#include "foundation/TextHelpers.h"
#include "uikit/CModelessDlg.h"

CModelessWindowRegistry::CModelessWindowRegistry(QWidget* owner) : m_owner(owner) {}

CModelessWindowRegistry::~CModelessWindowRegistry() = default;

int CModelessWindowRegistry::Find(const QString& name) const
{
    return int(FindStringNoCase(name, m_names));
}

bool CModelessWindowRegistry::Add(const QString& name, CModelessDlg* window)
{
    if (Find(name) >= 0)
        return false;
    // Both lists must grow together, because an index from Find is used on m_windows.
    m_names.append(name);
    m_windows.emplace_back(window);
    return true;
}

CModelessDlg* CModelessWindowRegistry::window(const QString& name) const
{
    const int index = Find(name);
    // The QPointer turns null when its window is destroyed, so a registered name can still give
    // null.
    return index < 0 ? nullptr : m_windows[std::size_t(index)].data();
}

bool CModelessWindowRegistry::Show(const QString& name)
{
    CModelessDlg* dialog = window(name);
    if (!dialog)
        return false;
    if (!dialog->isCreated())
        dialog->CreateModeless(m_owner, true, 1);
    else if (!dialog->isVisible())
        dialog->show();
    return true;
}

bool CModelessWindowRegistry::Hide(const QString& name)
{
    CModelessDlg* dialog = window(name);
    if (!dialog)
        return false;
    if (dialog->isCreated() && dialog->isVisible())
        dialog->hide();
    return true;
}
