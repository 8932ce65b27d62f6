#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "hostile/HostileCorpus.h"
#include "hostile/HostileRun.h"
#include "hostile/HostileScreen.h"

namespace {

// One test per screen and action it sends, so that the runs spread over the
// test runner's processes; each answers the action with the whole corpus.
struct Pairing {
    const hostile::Screen* screen;
    const hostile::Action* action; // nullptr: the screen sends nothing
};

void PrintTo(const Pairing& pairing, std::ostream* out);

std::vector<Pairing> pairings()
{
    std::vector<Pairing> found;
    for (const hostile::Screen& screen : hostile::joinedScreens()) {
        if (screen.actions.empty())
            found.push_back({&screen, nullptr});
        for (const hostile::Action& action : screen.actions)
            found.push_back({&screen, &action});
    }
    return found;
}

std::string testName(const testing::TestParamInfo<Pairing>& info)
{
    std::string name = info.param.screen->name + (info.param.action ? " " + info.param.action->path : "");
    std::string identifier;
    bool upper = false;
    for (char character : name) {
        if (std::isalnum(static_cast<unsigned char>(character))) {
            identifier += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(character))) : character;
            upper = false;
        } else {
            upper = !identifier.empty();
        }
    }
    return identifier;
}

// gtest names a run by its test name; the parameter itself is printed as that.
void PrintTo(const Pairing& pairing, std::ostream* out)
{
    *out << pairing.screen->name << (pairing.action ? " " + pairing.action->path : "");
}

class HostileReplies : public testing::TestWithParam<Pairing> {
public:
    static void SetUpTestSuite() { hostile::warmUp(); }
};

TEST_P(HostileReplies, EveryEntryLeavesTheApplicationUsable)
{
    const Pairing& pairing = GetParam();
    if (!pairing.action) {
        hostile::run(*pairing.screen);
        return;
    }
    for (const hostile::Entry& entry : hostile::corpusFor(pairing.action->successReplies)) {
        SCOPED_TRACE(pairing.screen->name + " " + pairing.action->path + " answered with: " + entry.name);
        hostile::run(*pairing.screen, *pairing.action, entry);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HostileReplies, testing::ValuesIn(pairings()), testName);

} // namespace
