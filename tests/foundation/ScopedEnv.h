#pragma once

#include <QByteArray>

#include <vector>

/// Sets environment variables for the life of a test and restores them.
class ScopedEnv final
{
public:
    ScopedEnv() = default;
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    /// An empty value unsets the variable.
    void set(const char* name, const QByteArray& value);

private:
    struct Saved
    {
        const char* name;
        bool wasSet;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
};
