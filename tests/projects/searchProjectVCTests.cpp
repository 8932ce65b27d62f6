/*
 * Tests the search entry screen. Text typed and submitted opens the results screen for exactly
 * that text, stores it in the signed-in user's SearchHistory and logs one searchProject event. An
 * empty field does none of this. Stored searches show as chips in a collection view named
 * searchHistory; tapping one reopens its results without touching the history, and clearing hides
 * the grid. SetUp starts analytics, serves three projects and signs in user 1, whose history key
 * the tests use as u1001.
 */
#include <gtest/gtest.h>

#include "Foundation/UserDefaults.h"
#include "Projects/SearchHistory.h"
#include "Projects/searchKeyWordVC.h"
#include "Projects/searchProjectVC.h"
#include "Services/Analytics.h"
#include "UI/CollectionView.h"
#include "UI/Keyboard.h"
#include "UI/NavigationController.h"
#include "UI/TextField.h"
#include "projects/ProjectsTest.h"

namespace {

using Texts = std::vector<std::string>;

class SearchProjectVCTest : public ProjectsTest {
public:
    void SetUp() override
    {
        svc::Analytics::shared().start("test-key", 0, std::nullopt);
        serveProjects(projectIds(3));
        signIn(user(1));
    }
    void open()
    {
        screen = searchProjectVC::create();
        show(screen);
        driver().advance(1);
    }
    // Gives null when the grid is missing or not visible, so tests treat a hidden grid as absent.
    ui::CollectionView* grid()
    {
        auto* found = driver().viewNamed<ui::CollectionView>("searchHistory");
        return found && driver().isVisible(*found) ? found : nullptr;
    }
    // Reads each chip's first non-empty visible text. A missing cell still adds an empty string,
    // so positions keep matching items.
    Texts chips()
    {
        Texts shown;
        ui::CollectionView* history = grid();
        for (long item = 0; history && item < history->numberOfItemsInSection(0); ++item) {
            ui::CollectionViewCell* cell = history->cellForItemAtIndexPath(ui::IndexPath::forItem(item, 0));
            std::string text;
            if (cell) {
                // The lambda returns true once it meets a view with text, leaving that text in
                // place.
                cell->findView([&text](const ui::View& view) {
                    text = view.visibleText();
                    return !text.empty();
                });
            }
            shown.push_back(text);
        }
        return shown;
    }
    searchKeyWordVC* results() { return dynamic_cast<searchKeyWordVC*>(topScreen()); }
    size_t searchEvents()
    {
        size_t count = 0;
        for (const svc::AnalyticsEvent& event : svc::Analytics::shared().events())
            count += event.name == "searchProject";
        return count;
    }
    void backToSearch()
    {
        // Pops without animation, then lets a second pass so the search screen is back on top
        // before the checks.
        topScreen()->navigationController()->pop(false);
        driver().advance(1);
    }

    std::shared_ptr<searchProjectVC> screen;
};

} // namespace

TEST_F(SearchProjectVCTest, ASearchStoresItsTextAndOpensTheResults)
{
    open();
    EXPECT_EQ(grid(), nullptr);
    // The trailing space is kept as typed in the title, the query and the history.
    ASSERT_TRUE(driver().type("searchField", "智能 "));
    EXPECT_NE(driver().viewNamed("searchOverlay"), nullptr);
    ASSERT_TRUE(driver().pressReturn("searchField"));
    driver().advance(1);

    ASSERT_NE(results(), nullptr);
    EXPECT_EQ(results()->title(), "智能 ");
    EXPECT_EQ(lastEntry(kQuery, "keyWord"), "智能 ");
    EXPECT_EQ(lastEntry(kQuery, "type"), "");
    EXPECT_EQ(SearchHistory("u1001").entries(), Texts {"智能 "});
    EXPECT_EQ(searchEvents(), 1u);
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());

    backToSearch();
    EXPECT_EQ(chips(), Texts {"智能 "});
    // On return from results, the field is empty and the overlay is gone.
    EXPECT_EQ(driver().text(*driver().viewNamed("searchField")), "");
    EXPECT_EQ(driver().viewNamed("searchOverlay"), nullptr);
}

TEST_F(SearchProjectVCTest, AnEmptyFieldSearchesNothing)
{
    open();
    ASSERT_TRUE(driver().tapNamed("searchField"));
    ASSERT_TRUE(driver().tapNamed("searchButton"));
    // With an empty field, the search button leaves the keyboard up and shows no overlay. Return
    // only hides the keyboard and stays on this screen.
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(driver().viewNamed("searchOverlay"), nullptr);
    ASSERT_TRUE(driver().pressReturn("searchField"));
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(screen.get(), topScreen());
    EXPECT_TRUE(sent(kQuery).empty());
    EXPECT_EQ(searchEvents(), 0u);
    // nullopt rather than an empty list: nothing was stored for this user.
    EXPECT_EQ(SearchHistory("u1001").entries(), std::nullopt);
}

TEST_F(SearchProjectVCTest, ATapOutsideTheFieldEndsEditing)
{
    open();
    ASSERT_TRUE(driver().tapNamed("searchField"));
    ASSERT_NE(driver().viewNamed("searchOverlay"), nullptr);
    // A point well below the field on the 375-wide screen.
    ASSERT_TRUE(driver().tapAt({187, 400}));
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(driver().viewNamed("searchOverlay"), nullptr);
}

TEST_F(SearchProjectVCTest, AChipOpensItsResultsWithoutChangingTheHistory)
{
    SearchHistory("u1001").record("医疗");
    SearchHistory("u1001").record("教育");
    open();
    EXPECT_EQ(chips(), (Texts {"医疗", "教育"}));
    ASSERT_TRUE(driver().tap("教育"));
    driver().advance(1);
    ASSERT_NE(results(), nullptr);
    EXPECT_EQ(results()->keyword, "教育");
    EXPECT_EQ(searchEvents(), 0u);
    // Opening a chip leaves the stored order as it was and logs no event.
    EXPECT_EQ(SearchHistory("u1001").entries(), (Texts {"医疗", "教育"}));
}

TEST_F(SearchProjectVCTest, ClearingHidesTheGridUntilTheNextSearch)
{
    SearchHistory("u1001").record("医疗");
    open();
    ASSERT_TRUE(driver().tap("清空"));
    EXPECT_EQ(grid(), nullptr);
    // Clearing removes the stored history entirely. The next search makes the grid appear again
    // with that single entry.
    EXPECT_EQ(SearchHistory("u1001").entries(), std::nullopt);
    ASSERT_TRUE(driver().type("searchField", "硬件"));
    ASSERT_TRUE(driver().tapNamed("searchButton"));
    driver().advance(1);
    backToSearch();
    EXPECT_EQ(chips(), Texts {"硬件"});
}

TEST_F(SearchProjectVCTest, EachUserSeesOnlyTheirOwnHistory)
{
    SearchHistory("u1001").record("医疗");
    SearchHistory("u1003").record("教育");
    open();
    EXPECT_EQ(chips(), Texts {"医疗"});
    // A copy of user 1 that differs only in uid, so each history key is the only thing that
    // separates what the two users see.
    personLog other = user(1);
    other.uid = "u1003";
    signIn(other);
    open();
    EXPECT_EQ(chips(), Texts {"教育"});
}

TEST_F(SearchProjectVCTest, ALongEntrysChipStaysWithinTheScreen)
{
    std::string longText(60, 'x');
    SearchHistory("u1001").record("短");
    SearchHistory("u1001").record(longText);
    open();
    ui::CollectionViewCell* cell = grid()->cellForItemAtIndexPath(ui::IndexPath::forItem(1, 0));
    ASSERT_NE(cell, nullptr);
    // A 60-character entry's chip is capped between 295 and 335 wide and is 30 high. A
    // one-character chip stays under 40.
    EXPECT_LE(cell->frame().width(), 375 - 40);
    EXPECT_GT(cell->frame().width(), 375 - 80);
    EXPECT_EQ(cell->frame().height(), 30);
    ui::CollectionViewCell* shortCell = grid()->cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0));
    EXPECT_LT(shortCell->frame().width(), 40);
}
