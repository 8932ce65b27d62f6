#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "UI/HtmlText.h"
#include "UI/WebPage.h"
#include "UI/WebPageLayout.h"
#include "platform/NestedPages.h"
#include "support/PageReadingChecks.h"
#include "support/RepeatedText.h"

// Every block keeps its kind, level, marker and nesting however far down the
// page it is; a block longer than a label shows is cut between characters,
// preferring a space, into pieces that go on from each other; pictures keep
// their addresses and leave no text.
TEST(WebPage, BlocksBecomePiecesALabelShowsWhole)
{
    using Kind = ui::HtmlBlockKind;
    const std::string longText = repeated("字", 3000);
    const std::string spaced = repeated("word ", 1000);
    ui::WebPage page;
    page.add({Kind::ListItem, 0, "1.", 1, "一", ""});
    page.add({Kind::Paragraph, 0, "", 0, "二", ""});
    page.add({Kind::Image, 0, "", 2, "", "a.png"});
    page.add({Kind::Paragraph, 0, "", 0, longText, ""});
    page.add({Kind::Heading, 3, "", 0, spaced, ""});
    page.finish();

    EXPECT_EQ(page.text(), "1. 一\n二\n" + longText + "\n" + spaced);
    ASSERT_EQ(page.size(), 8u);
    EXPECT_EQ(page.markerOf(page[0]), "1.");
    EXPECT_EQ(page.textOf(page[0]), "一");
    EXPECT_EQ(page.textOf(page[2]), "a.png");
    EXPECT_EQ(page[2].depth, 2);
    std::string joined;
    for (size_t index = 3; index < 6; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(page[index].continues, index > 3);
        EXPECT_LE(page[index].length, ui::WebPage::kMostPieceBytes);
        EXPECT_EQ(page[index].length % 3, 0u) << "cut inside a character";
        joined += page.textOf(page[index]);
    }
    EXPECT_EQ(joined, longText);
    EXPECT_EQ(page[6].kind, Kind::Heading);
    EXPECT_EQ(page[7].level, 3);
    EXPECT_TRUE(page.textOf(page[6]).ends_with("word ")) << "cut after a space";
    EXPECT_EQ(std::string(page.textOf(page[6])) + std::string(page.textOf(page[7])), spaced);
}

// A page of hundreds of thousands of blocks, the hostile ones among them,
// holds a few bytes a block beside its text (it held a view or a
// structure of strings for each).
TEST(WebPage, AVeryLongPageHoldsLittleMoreThanItsText)
{
    std::vector<NestedPage> pages = flatPages();
    pages.push_back({"list items", "<ol>" + filledTo("<li>项", kNearlyFourMegabytes)});
    for (NestedPage& page : hostilePages(1'000'000))
        pages.push_back(std::move(page));
    for (const NestedPage& page : pages) {
        SCOPED_TRACE(page.name);
        ui::WebPage read;
        ui::readWebPage(page.html, read);
        EXPECT_LE(read.heldBytes(), read.text().size() + 24 * read.size() + 1024);
        EXPECT_LT(read.heldBytes(), size_t{32} << 20);
    }
}

namespace {

// The layout of `page` in a view `width` wide, every text piece measured as its guess.
struct LaidOutPage {
    LaidOutPage(const std::string& html, double width)
    {
        ui::readWebPage(html, page);
        layout.reset(&page);
        layout.setWidth(width);
    }

    std::vector<ui::WebPageLayout::Place> all()
    {
        return layout.placesBetween(-1e9, 1e12, page.size() + 1);
    }

    ui::WebPage page;
    ui::WebPageLayout layout;
};

} // namespace

// The room between two blocks is the same at the top of a page and past its
// three-hundredth block, and a heading there gets a heading's room and a
// picture its size (past block 300, the text was gathered into pieces with
// no headings, pictures or even spacing).
TEST(WebPageLayout, EveryBlockIsSpacedAsOnAShortPage)
{
    const std::string paragraphs = repeated("<p>段落</p>", 310);
    LaidOutPage laid(paragraphs + "<h2>第二部分</h2>" + "<img src=\"chart.png\">" + "<p>段落</p><p>末段</p>", 375);
    ASSERT_EQ(laid.page.size(), 314u);
    const size_t heading = 310;
    const size_t picture = 311;
    laid.layout.setPictureSize(picture, {700, 350});
    std::vector<ui::WebPageLayout::Place> places = laid.all();
    ASSERT_EQ(places.size(), 314u);
    const auto gap = [&places](size_t before) { return places[before + 1].frame.minY() - places[before].frame.maxY(); };
    EXPECT_DOUBLE_EQ(gap(0), gap(305));
    EXPECT_DOUBLE_EQ(gap(0), gap(299));
    EXPECT_GT(gap(heading - 1), gap(0)) << "more room above a section's heading";
    EXPECT_EQ(laid.page[heading].kind, ui::HtmlBlockKind::Heading);
    EXPECT_DOUBLE_EQ(places[picture].frame.width(), places[0].frame.width());
    EXPECT_DOUBLE_EQ(places[picture].frame.height(), places[picture].frame.width() / 2);
    EXPECT_DOUBLE_EQ(laid.layout.contentHeight(), places.back().frame.maxY() + ui::WebPageLayout::kPageMargin);

    // A picture that fails takes no room and leaves no gap.
    laid.layout.setPictureFailed(picture);
    places = laid.all();
    ASSERT_EQ(places.size(), 313u);
    EXPECT_EQ(places[picture].index, picture + 1);
}

// A measured height moves every piece below it, and only those; the pieces
// of a stretch are found and placed however many there are.
TEST(WebPageLayout, AMeasuredHeightMovesWhatIsBelowIt)
{
    LaidOutPage laid(repeated("<p>段落</p>", 100000), 375);
    const std::vector<ui::WebPageLayout::Place> before = laid.layout.placesBetween(0, 1e12, 100001);
    ASSERT_EQ(before.size(), 100000u);
    laid.layout.setMeasuredHeight(50000, before[50000].frame.height() + 40);
    const std::vector<ui::WebPageLayout::Place> after = laid.layout.placesBetween(0, 1e12, 100001);
    EXPECT_DOUBLE_EQ(after[49999].frame.minY(), before[49999].frame.minY());
    EXPECT_DOUBLE_EQ(after[50001].frame.minY(), before[50001].frame.minY() + 40);
    EXPECT_DOUBLE_EQ(after.back().frame.minY(), before.back().frame.minY() + 40);

    const double top = after[70000].frame.minY();
    const std::vector<ui::WebPageLayout::Place> stretch = laid.layout.placesBetween(top, top + 600, 1000);
    ASSERT_FALSE(stretch.empty());
    EXPECT_EQ(stretch.front().index, 70000u);
    EXPECT_LE(stretch.back().frame.minY(), top + 600);
    EXPECT_EQ(laid.layout.placesBetween(0, 1e12, 20).size(), 20u) << "no more places than asked for";
}

// A picture's address of any length stays whole: only text is cut into
// pieces a label shows (the page fuzzer's long run found its rule holding
// addresses to a label's length).
TEST(WebPage, APicturesLongAddressStaysWhole)
{
    const std::string address = "/p.png?q=" + std::string(5000, 'a');
    const PageReadingFigures figures = checkPageReading("<p>前</p><img src=\"" + address + "\"><p>后</p>");
    EXPECT_EQ(figures.broken, "");
    ui::WebPage page;
    ui::readWebPage("<img src=\"" + address + "\">", page);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page.textOf(page[0]), address);
}
