/*
 * Keeps at most one project-dictionary request on its way in the process, and stores the
 * customer-service account it returns. A shared Fetching record sits in a process-wide slot while
 * a request is out. Later callers add their callbacks to its list instead of sending again. When
 * the request settles, the slot is emptied first and then each waiter runs, so a waiter that
 * fetches again starts a fresh request. A process reset empties the slot, and the older request's
 * settled callback then finds another record, or none, and does nothing.
 */
#include "Core/ServiceAccountFetch.h"

#include <memory>
#include <vector>
#include "Core/ScreenRequest.h"
#include "Core/ZVUser.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/UserDefaults.h"

namespace {

// The request on its way and who waits for it; held by the request too.
struct Fetching {
    std::vector<ServiceAccountFetch::Done> waiting;
};

std::shared_ptr<Fetching>& current()
{
    static std::shared_ptr<Fetching> fetching;
    // Registered once, through the static's initialisation, the first time the slot is reached.
    [[maybe_unused]] static const bool registered =
        fnd::ProcessReset::add("service account fetch", [] { fetching.reset(); });
    return fetching;
}

// An object of texts, entries of any other kind left out; anything else
// removes the entry.
void storeServiceAccount(const fnd::Value& account)
{
    if (!fnd::isObject(account)) {
        fnd::UserDefaults::standard().removeObjectForKey("huanxinVO");
        return;
    }
    // Entries of other kinds are dropped, so {"a":"x","b":2} is stored as {"a":"x"}.
    fnd::Value kept = fnd::Value::object();
    for (const auto& [key, value] : account.items())
        if (fnd::isText(value))
            kept[key] = value;
    fnd::UserDefaults::standard().setObject(kept, "huanxinVO");
}

} // namespace

void ServiceAccountFetch::fetch(Done done)
{
    std::shared_ptr<Fetching>& fetching = current();
    if (fetching) {
        if (done)
            fetching->waiting.push_back(std::move(done));
        return;
    }
    fetching = std::make_shared<Fetching>();
    if (done)
        fetching->waiting.push_back(std::move(done));
    // The Fetching record is the held owner, and the empty presenter means no alert could show
    // anyway.
    ZVUser::getProjectDictWithBlock(ScreenRequest(fetching, {})
                                        .acceptingEveryReply()
                                        .withoutFailureAlert()
                                        .onSuccess([](const fnd::Value& reply) {
                                            storeServiceAccount(fnd::at(reply, "data", "huanxinVO"));
                                        })
                                        .onSettled([settled = std::weak_ptr<Fetching>(fetching)](RequestOutcome) {
                                            std::shared_ptr<Fetching> ended = settled.lock();
                                            // A reset while it was on its way leaves the newer request alone.
                                            if (!ended || current() != ended)
                                                return;
                                            current().reset();
                                            for (const Done& waiter : ended->waiting)
                                                waiter();
                                        }));
}
