#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "Foundation/ProcessReset.h"

namespace fnd {

// The object behind a process-wide seam (the clock, the transport, the
// fetcher, reachability, the screen openers): the one installed, or else a
// default made on first use. install(nullptr) goes back to the default, made
// afresh when next asked for; so does the test host's reset after each test,
// registered under the seam's name when the slot is first used. It is
// constant-initialised, so a static initialiser elsewhere may already use it:
// keep one at namespace scope in the seam's source file.
//
//   constinit fnd::Installed<Transport> g_transport{
//       "transport", []() -> std::shared_ptr<Transport> { return std::make_shared<HttpTransport>(); }};
//   Transport& Transport::current() { return g_transport.current(); }
template <typename Interface>
class Installed {
public:
    using MakeDefault = std::shared_ptr<Interface> (*)();

    constexpr Installed(const char* name, MakeDefault makeDefault)
        : m_name(name)
        , m_makeDefault(makeDefault)
    {
    }

    // The object in use; valid until the next install(). Any thread.
    Interface& current()
    {
        if (Interface* object = m_current.load(std::memory_order_acquire))
            return *object;
        return *shared();
    }

    // The object in use, shared with the caller. Any thread.
    std::shared_ptr<Interface> shared()
    {
        registerReset();
        {
            std::lock_guard lock(m_mutex);
            if (m_object)
                return m_object;
        }
        // Made outside the lock: a default's constructor may ask for another seam.
        std::shared_ptr<Interface> made = m_makeDefault();
        std::lock_guard lock(m_mutex);
        if (!m_object)
            keep(std::move(made));
        return m_object;
    }

    // `object` from now on; nullptr goes back to the default. Main thread only.
    void install(std::shared_ptr<Interface> object)
    {
        registerReset();
        std::shared_ptr<Interface> previous;
        std::lock_guard lock(m_mutex);
        previous = keep(std::move(object));
    }

private:
    // Returns what it replaced, for the caller to release after unlocking.
    std::shared_ptr<Interface> keep(std::shared_ptr<Interface> object)
    {
        m_current.store(object.get(), std::memory_order_release);
        return std::exchange(m_object, std::move(object));
    }

    void registerReset()
    {
        std::call_once(m_registered, [this] { ProcessReset::add(m_name, [this] { install(nullptr); }); });
    }

    const char* m_name;
    MakeDefault m_makeDefault;
    std::once_flag m_registered;
    std::mutex m_mutex;
    std::shared_ptr<Interface> m_object;
    std::atomic<Interface*> m_current{nullptr};
};

} // namespace fnd
