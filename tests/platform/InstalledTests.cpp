/*
 * Checks fnd::Installed, a slot that makes its default through a factory on first use and hands
 * out an installed object while there is one. After install(nullptr) or a process reset it makes a
 * new default. makeDefault numbers each default it makes, so the tests can tell a fresh one from a
 * kept one.
 */
#include <memory>
#include <string>
#include <gtest/gtest.h>

#include "Foundation/Installed.h"
#include "Foundation/ProcessReset.h"

namespace {

struct Seam {
    explicit Seam(std::string made) : madeAs(std::move(made)) {}
    std::string madeAs;
};

int g_defaultsMade = 0;

std::shared_ptr<Seam> makeDefault()
{
    ++g_defaultsMade;
    return std::make_shared<Seam>("default " + std::to_string(g_defaultsMade));
}

} // namespace

TEST(Installed, TheDefaultIsMadeOnFirstUseAndKeptUntilSomethingIsInstalled)
{
    // Function-static, so the slot outlives the call; constinit requires it to be initialised as a
    // constant, before any test code runs.
    static constinit fnd::Installed<Seam> seam{"test: seam kept", makeDefault};
    g_defaultsMade = 0;
    EXPECT_EQ(seam.current().madeAs, "default 1");
    EXPECT_EQ(seam.shared()->madeAs, "default 1");
    EXPECT_EQ(g_defaultsMade, 1);

    auto installed = std::make_shared<Seam>("installed");
    seam.install(installed);
    EXPECT_EQ(&seam.current(), installed.get());
    EXPECT_EQ(seam.shared(), installed);
    EXPECT_EQ(g_defaultsMade, 1);
}

// Going back to the default, by hand or by the test host's reset, never
// brings back what an earlier test left in the default either.
TEST(Installed, NothingInstalledAndTheProcessResetGoBackToAFreshDefault)
{
    static constinit fnd::Installed<Seam> seam{"test: seam reset", makeDefault};
    g_defaultsMade = 0;
    // Trace: this first use makes default 1, which is then edited; installing nothing must give
    // default 2, not the edited object.
    seam.current().madeAs = "changed by a test";

    seam.install(std::make_shared<Seam>("installed"));
    seam.install(nullptr);
    EXPECT_EQ(seam.current().madeAs, "default 2");

    seam.install(std::make_shared<Seam>("installed"));
    fnd::ProcessReset::resetAll();
    EXPECT_EQ(seam.current().madeAs, "default 3");
}
