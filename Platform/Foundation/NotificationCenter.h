#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include "Foundation/Value.h"

// Named broadcasts within the application. An observation lasts as long as
// the ObserverToken that addObserver returns: keep the token as a member of
// the observing object and the observation ends with it.
namespace fnd {

struct Notification {
    std::string name;
    const void* object = nullptr; // the sender, compared by address only; not owned
    Value userInfo;
};

class ObserverToken;

class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    // Calls `callback` for every notification named `name` whose object is
    // `object`, or for any object when `object` is nullptr.
    [[nodiscard]] ObserverToken addObserver(const std::string& name, const void* object, Callback callback);

    // Delivers synchronously on the calling thread (the main thread), in the
    // order the observers were added. Observers added during the delivery
    // are not called for it; observers removed during it are not called after.
    void post(const std::string& name, const void* object = nullptr, const Value& userInfo = Value());

    struct State;

private:
    std::shared_ptr<State> m_state;
};

// Ends its observation when destroyed or reset. Outliving the centre is harmless.
class ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(ObserverToken&& other) noexcept;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken() { reset(); }

    void reset();

private:
    friend class NotificationCenter;
    ObserverToken(std::weak_ptr<NotificationCenter::State> state, uint64_t id) : m_state(std::move(state)), m_id(id) { }

    std::weak_ptr<NotificationCenter::State> m_state;
    uint64_t m_id = 0;
};

} // namespace fnd
