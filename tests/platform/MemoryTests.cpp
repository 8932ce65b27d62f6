/*
 * Tests of fnd::weakMethod, which turns a raw object pointer and a member function into a
 * callable. The tests expect that callable to reach the object only while some shared_ptr still
 * owns it, and never to keep it alive by itself. It should forward arguments, including move-only
 * ones, and drop any result. It should also hold the object for the length of one call, even when
 * that call drops the last owner. Every object here is made with make_shared and derives from
 * enable_shared_from_this, so each has an owner that can be related back to its raw pointer.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Foundation/Memory.h"

namespace {

// Calling heard through a Listener pointer checks that a base-class member pointer binds to a
// derived object.
class Base : public std::enable_shared_from_this<Base> {
public:
    virtual ~Base() = default;
    void heard(const std::string& text) { calls.push_back("base " + text); }
    // Each call appends one entry, and the tests compare the whole vector, so both the order and
    // the count of calls matter.
    std::vector<std::string> calls;
};

// A screen-like object whose handlers are bound through weakMethod.
class Listener : public Base {
public:
    void tick() { calls.push_back("tick"); }
    // Takes a move-only argument by value, so the callable has to pass its argument on by move.
    void took(std::unique_ptr<int> value) { calls.push_back("took " + std::to_string(*value)); }
    // Returns a value, but the test stores it as std::function<void(int)>, so the result has to be
    // discarded.
    int answer(int value) { calls.push_back("answer"); return value * 2; }
    // A const method writing to the mutable seen checks that const member pointers are accepted.
    void peek(const std::string& text) const { seen = text; }
    // Drops its own last owner, as a screen closing itself from a timer does.
    void closeItself()
    {
        // When owner was the last owner, this drops the object while its own method runs; the
        // push_back after it is only valid if the callable is still holding the object.
        owner.reset();
        calls.push_back("still here");
    }
    // A self-reference, so the object owns itself until closeItself clears it.
    std::shared_ptr<Listener> owner;
    mutable std::string seen;
};

} // namespace

TEST(WeakMethod, CallsTheMethodOnlyWhileTheObjectLives)
{
    auto listener = std::make_shared<Listener>();
    std::function<void()> tick = fnd::weakMethod(listener.get(), &Listener::tick);
    std::function<void(const std::string&)> heard = fnd::weakMethod(listener.get(), &Base::heard);
    tick();
    heard("hello");
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"tick", "base hello"}));

    std::weak_ptr<Listener> watch = listener;
    listener.reset();
    // After this point the calls below must do nothing; there is no object left whose calls could
    // be checked.
    EXPECT_TRUE(watch.expired()) << "the callable must not keep its object alive";
    tick();
    heard("nobody");
}

TEST(WeakMethod, ForwardsArgumentsAndDropsAResult)
{
    auto listener = std::make_shared<Listener>();
    auto took = fnd::weakMethod(listener.get(), &Listener::took);
    took(std::make_unique<int>(7));
    std::function<void(int)> answer = fnd::weakMethod(listener.get(), &Listener::answer);
    answer(3);
    std::function<void(const std::string&)> peek = fnd::weakMethod(listener.get(), &Listener::peek);
    peek("const method");
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"took 7", "answer"}));
    EXPECT_EQ(listener->seen, "const method");
}

// Trace: after listener.reset() only owner keeps the object alive; close() runs closeItself, which
// drops owner, yet "still here" is still appended; only when the call returns does watch expire;
// the second close() then finds nothing to call.
TEST(WeakMethod, KeepsTheObjectAliveUntilTheMethodReturns)
{
    auto listener = std::make_shared<Listener>();
    std::weak_ptr<Listener> watch = listener;
    listener->owner = listener;
    auto close = fnd::weakMethod(listener.get(), &Listener::closeItself);
    listener.reset();
    close();
    EXPECT_TRUE(watch.expired());
    close();
}
