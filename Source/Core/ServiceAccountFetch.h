#pragma once
#include <functional>

// The customer-service account comes with the project dictionary
// ("/project/getDict.json", "data"."huanxinVO"), which sign-in asks for once
// the tab bar shows, and is kept under the user default "huanxinVO": an object
// of its texts, whatever the reply's "retCode"; a reply without one removes
// the entry. One dictionary request for it at a time: asking while one is on
// its way waits for that one.
//
//   ServiceAccountFetch::fetch([weakScreen] { ... read the stored account ... });
class ServiceAccountFetch {
public:
    using Done = std::function<void()>;

    // Sends the request unless one is on its way; `done` (if set) runs once
    // when that request settles, whatever its outcome. Main thread only.
    static void fetch(Done done = {});
};
