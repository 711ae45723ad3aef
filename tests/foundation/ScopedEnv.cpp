/*
 * Saves a variable's state before each change and restores in reverse order, so a name set twice
 * ends with its first state.
 */
#include "ScopedEnv.h"

#include <QtGlobal>

ScopedEnv::~ScopedEnv()
{
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->wasSet)
            qputenv(it->name, it->value);
        else
            qunsetenv(it->name);
    }
}

void ScopedEnv::set(const char* name, const QByteArray& value)
{
    // Only the name's pointer is kept, so the string must outlive this object.
    m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value);
}
