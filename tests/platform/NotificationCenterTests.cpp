/*
 * Tests fnd::NotificationCenter. addObserver takes a name, an object filter and a callback, and
 * returns an ObserverToken whose lifetime bounds the observation. post delivers at once, since
 * results are checked right after it returns. A null filter accepts any sender; a non-null filter
 * accepts only posts from that same pointer. The tests also fix what happens when observers change
 * during a delivery: one removed mid-delivery is not called for the rest of that post, and one
 * added mid-delivery waits for the next post. A token may also end its observation from inside its
 * own callback, or after its center is gone.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Foundation/NotificationCenter.h"

namespace {

// Records which observers were called, in order.
struct Calls {
    std::vector<std::string> names;
    // The returned callback captures this, so Calls must outlive every token that holds one; each
    // test declares it before its tokens, so it is destroyed after them.
    fnd::NotificationCenter::Callback recorder(const std::string& observer)
    {
        return [this, observer](const fnd::Notification&) { names.push_back(observer); };
    }
};

} // namespace

TEST(NotificationCenter, DeliversByNameAndObjectFilter)
{
    fnd::NotificationCenter center;
    int button = 0;
    int otherButton = 0;
    Calls calls;
    fnd::ObserverToken any = center.addObserver("collectSuccess", nullptr, calls.recorder("any"));
    fnd::ObserverToken onlyButton = center.addObserver("collectSuccess", &button, calls.recorder("button"));
    fnd::ObserverToken otherName = center.addObserver("keyboardWillShow", nullptr, calls.recorder("other name"));

    struct Case { const char* name; const char* posted; const void* object; std::vector<std::string> expected; };
    // The first case expects "any" before "button", which is the order they were added.
    const Case cases[] = {
        {"from the filtered object", "collectSuccess", &button, {"any", "button"}},
        {"from another object", "collectSuccess", &otherButton, {"any"}},
        {"without an object", "collectSuccess", nullptr, {"any"}},
        {"an unobserved name", "nothing", &button, {}},
    };
    // The three tokens above are never read, but keeping them in scope is what keeps those
    // observers registered through the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.names.clear();
        center.post(c.posted, c.object);
        EXPECT_EQ(calls.names, c.expected);
    }
}

TEST(NotificationCenter, PassesNameObjectAndUserInfo)
{
    fnd::NotificationCenter center;
    int sender = 0;
    std::optional<fnd::Notification> received;
    fnd::ObserverToken token = center.addObserver("customMessage", nullptr,
                                                  [&](const fnd::Notification& n) { received = n; });
    // userInfo is passed through as given; only "content" is checked.
    center.post("customMessage", &sender, fnd::Value{{"title", "标题"}, {"content", "内容"}});
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->name, "customMessage");
    EXPECT_EQ(received->object, &sender);
    EXPECT_EQ(fnd::at(received->userInfo, "content"), "内容");
}

TEST(NotificationCenter, TokenLifetimeBoundsTheObservation)
{
    fnd::NotificationCenter center;
    Calls calls;
    fnd::ObserverToken kept;
    {
        fnd::ObserverToken scoped = center.addObserver("n", nullptr, calls.recorder("scoped"));
        kept = std::move(scoped);
    } // the moved-from token ends nothing
    center.post("n");
    // The observation made in the inner scope survives it because its token was moved into kept.
    EXPECT_EQ(calls.names, std::vector<std::string>{"scoped"});

    // Assigning a new token to kept ends the old observation; the second reset below must be a
    // harmless no-op on an empty token.
    kept = center.addObserver("n", nullptr, calls.recorder("replacement")); // replacing ends the old one
    kept.reset();
    kept.reset();
    center.post("n");
    EXPECT_EQ(calls.names, std::vector<std::string>{"scoped"});
}

TEST(NotificationCenter, ObserverRemovedDuringDeliveryIsNotCalledAfterwards)
{
    fnd::NotificationCenter center;
    Calls calls;
    fnd::ObserverToken second;
    fnd::ObserverToken first = center.addObserver("n", nullptr, [&](const fnd::Notification&) {
        calls.names.push_back("first");
        // This runs before second's callback would, since second was added later, so second must
        // be skipped for the rest of this post.
        second.reset();
    });
    second = center.addObserver("n", nullptr, calls.recorder("second"));
    center.post("n");
    EXPECT_EQ(calls.names, std::vector<std::string>{"first"});
}

TEST(NotificationCenter, ObserverAddedDuringDeliveryWaitsForTheNextPost)
{
    fnd::NotificationCenter center;
    Calls calls;
    std::vector<fnd::ObserverToken> added;
    fnd::ObserverToken adder = center.addObserver("n", nullptr, [&](const fnd::Notification&) {
        calls.names.push_back("adder");
        // The new token is stored in added, which outlives the post, so the expectation below
        // tests delivery timing, not lifetime.
        added.push_back(center.addObserver("n", nullptr, calls.recorder("added")));
    });
    center.post("n");
    EXPECT_EQ(calls.names, std::vector<std::string>{"adder"});
}

// An observer that ends its own observation (dropping the object that holds
// the token) while its callback runs must finish that call safely.
TEST(NotificationCenter, ObserverEndingItselfInsideItsCallback)
{
    fnd::NotificationCenter center;
    struct Screen {
        fnd::ObserverToken token;
        int calls = 0;
    };
    auto screen = std::make_unique<Screen>();
    // This builds a cycle: the callback holds owner, owner holds the Screen, and the Screen holds
    // the token that keeps the callback registered. After owner.reset() below, that cycle is the
    // only thing keeping any of them alive.
    auto owner = std::make_shared<std::unique_ptr<Screen>>(std::move(screen));
    std::string capturedText = "still readable after release";
    std::string seen;
    (*owner)->token = center.addObserver("close", nullptr, [owner, capturedText, &seen](const fnd::Notification&) {
        // The callback's own registration ends here while it is still running; reading
        // capturedText on the next line works only if the center keeps the callback alive until it
        // returns.
        owner->reset(); // destroys the Screen and with it the token
        seen = capturedText;
    });
    std::weak_ptr<std::unique_ptr<Screen>> watch = owner;
    owner.reset();
    center.post("close");
    EXPECT_EQ(seen, "still readable after release");
    EXPECT_TRUE(watch.expired()); // the callback (and what it captured) is gone once delivery ends
    // The observation ended during the first post, so this post finds nothing to call.
    center.post("close");
}

TEST(NotificationCenter, TokenOutlivingItsCenterIsHarmless)
{
    fnd::ObserverToken token;
    {
        fnd::NotificationCenter center;
        token = center.addObserver("n", nullptr, [](const fnd::Notification&) { });
    }
    // The token outlives its center, so reset must not reach back into the destroyed center.
    token.reset();
}
