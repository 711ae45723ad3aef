#pragma once

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"

#include <QMutex>

#include <memory>

/// A value made from the application profile and kept until the profile
/// changes: hot paths that consult settings on every call read the profile
/// again only after a write through it, or after its file was changed by
/// another program (which the store looks for at most once per event-loop
/// turn).
template <typename T> class ProfileDerivedValue
{
public:
    using Make = T (*)(ProfileStore&);

    explicit ProfileDerivedValue(Make make) : m_make(make) {}

    T get()
    {
        const std::shared_ptr<ProfileStore> store = ProfileRegistry::application();
        QMutexLocker lock(&m_mutex);
        const bool sameStore = !m_store.owner_before(store) && !store.owner_before(m_store);
        // Taken before the reads: a change made meanwhile is read again next time.
        const quint64 generation = store->freshGeneration();
        if (sameStore && m_generation == generation)
            return m_value;
        m_value = m_make(*store);
        m_store = store;
        m_generation = generation;
        return m_value;
    }

private:
    Make m_make;
    QMutex m_mutex;
    std::weak_ptr<ProfileStore> m_store;
    quint64 m_generation = 0;
    T m_value{};
};
