/*
 * Tests shouyeProjectCell by filling it through setMd with a newProjectMd built from JSON, then
 * reading back what its view tree shows. model parses the JSON and sets the row's values by key.
 * texts walks the subviews depth first, parent before children, and collects every non-empty
 * visible text. shows and labelShowing search those texts. Reporter stands in as the cell's
 * delegate and records the project id of each not-interested button it is handed. Each test gets a
 * fresh cell, created after the TestHost because the host is declared first.
 */
#include <gtest/gtest.h>

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Graphics/Image.h"
#include "Projects/newProjectMd.h"
#include "Projects/shouyeProjectCell.h"
#include "UI/Label.h"
#include "support/TestHost.h"

namespace {

newProjectMd model(const std::string& json)
{
    newProjectMd md;
    // The parse result is dereferenced unchecked, so every JSON literal handed to model must be
    // valid.
    md.setValuesForKeysWithDictionary(*fnd::parseJSON(json));
    return md;
}

std::vector<std::string> texts(const ui::View& root)
{
    std::vector<std::string> shown;
    // Held in a std::function so the lambda can call itself; it captures shown and itself by
    // reference.
    std::function<void(const ui::View&)> walk = [&](const ui::View& view) {
        if (!view.visibleText().empty())
            shown.push_back(view.visibleText());
        for (const auto& subview : view.subviews())
            walk(*subview);
    };
    walk(root);
    return shown;
}

bool shows(const ui::View& root, const std::string& text)
{
    std::vector<std::string> shown = texts(root);
    return std::find(shown.begin(), shown.end(), text) != shown.end();
}

ui::Label* labelShowing(ui::View& root, const std::string& text)
{
    // Yields nullptr when the first view found with that text is not a ui::Label.
    return dynamic_cast<ui::Label*>(root.findView([&](const ui::View& view) { return view.visibleText() == text; }));
}

class Reporter : public projectCellDelegate {
public:
    void notInterestWithID(CustomButton& button) override { reported.push_back(button.projectId); }
    std::vector<std::string> reported;
};

class ShouyeProjectCellTest : public ::testing::Test {
protected:
    TestHost host;
    std::shared_ptr<shouyeProjectCell> cell = shouyeProjectCell::create();
};

} // namespace

TEST_F(ShouyeProjectCellTest, ShowsTheRowWithItsAmountInRedAndSlashNAsALineBreak)
{
    // The introduction holds the two characters "/n", which the cell shows as a real line break;
    // readNum 0 must still be shown as "0".
    cell->setMd(model(R"({"id": "p1", "name": "云栖智算", "intro": "第一行/n第二行", "field": "人工智能",
        "amount": 500, "city": "北京", "raund": "A轮", "readNum": 0})"));
    EXPECT_TRUE(shows(*cell, "云栖智算"));
    EXPECT_TRUE(shows(*cell, "第一行\n第二行"));
    EXPECT_TRUE(shows(*cell, "人工智能"));
    EXPECT_TRUE(shows(*cell, "0"));
    EXPECT_TRUE(shows(*cell, "收藏"));
    EXPECT_TRUE(shows(*cell, "没兴趣"));
    // The amount, city and round are joined as amount + "万" + "/" + city + "/" + raund, so 500, 北京
    // and A轮 give "500万/北京/A轮".
    ui::Label* amount = labelShowing(*cell, "500万/北京/A轮");
    ASSERT_NE(amount, nullptr);
    // Only the leading amount part is red: a span from 0 with length 4, matching the four
    // characters of "500万". The rest keeps the dark grey base colour checked next.
    EXPECT_EQ(amount->colorSpans(), (std::vector<gfx::ColorSpan> {{0, 4, HouseColors::themeRed}}));
    EXPECT_EQ(amount->textColor(), gfx::Color::rgb(51, 51, 51));
    // All three buttons carry the row's id, so whichever is tapped can report the right project.
    for (CustomButton* button : {cell->collect.get(), cell->collectImage.get(), cell->notInterest.get()})
        EXPECT_EQ(button->projectId, "p1");

    // The introduction's two lines make the card taller than a one-line one.
    double twoLines = cell->heightFittingWidth(375);
    // Only the introduction matters for the height comparison: one line against the two lines
    // above, at the same width of 375.
    cell->setMd(model(R"({"id": "p1", "name": "云栖智算", "intro": "一行"})"));
    EXPECT_GT(twoLines, cell->heightFittingWidth(375));
}

TEST_F(ShouyeProjectCellTest, CollectStateFollowsTheCollectionIdOnBothButtons)
{
    struct Case {
        const char* name;
        const char* row;
        bool collected;
    };
    // Any string value counts as collected, the empty one too. Only null or an absent key leaves
    // the row uncollected.
    const Case cases[] = {
        {"an id", R"({"id": "p1", "collectionId": "c1"})", true},
        {"an empty id counts as collected", R"({"id": "p1", "collectionId": ""})", true},
        {"null", R"({"id": "p1", "collectionId": null})", false},
        {"missing", R"({"id": "p1"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cell->setMd(model(c.row));
        EXPECT_EQ(cell->collect->type, c.collected);
        EXPECT_EQ(cell->collectImage->type, c.collected);
        // The collect image button switches image with the same state as both type flags.
        EXPECT_EQ(cell->collectImage->currentImage(), gfx::imageNamed(c.collected ? "首页 收藏@2x副本" : "首页 收藏"));
    }
}

TEST_F(ShouyeProjectCellTest, AReusedCardKeepsNothingOfItsLastRow)
{
    // The amount comes as the string "500" here, where the first test used the number 500.
    cell->setMd(model(R"({"id": "p1", "name": "云栖智算", "intro": "简介", "field": "人工智能", "amount": "500",
        "city": "北京", "raund": "A轮", "readNum": 99, "collectionId": "c1"})"));
    // The numeric id 2 must come back as the text "2", and null must show as nothing rather than
    // as a null placeholder.
    cell->setMd(model(R"({"id": 2, "name": null, "readNum": 3})"));
    std::vector<std::string> shown = texts(*cell);
    for (const char* old : {"云栖智算", "简介", "人工智能", "99", "500万/北京/A轮"})
        EXPECT_EQ(std::find(shown.begin(), shown.end(), old), shown.end()) << old;
    // With no amount, city or round, the joined amount text shrinks to its fixed parts, "万//".
    EXPECT_TRUE(shows(*cell, "万//"));
    EXPECT_TRUE(shows(*cell, "3"));
    EXPECT_FALSE(cell->collect->type);
    EXPECT_EQ(cell->projectId(), "2");
    for (const std::string& text : shown) {
        EXPECT_EQ(text.find("(null)"), std::string::npos);
        EXPECT_EQ(text.find("<null>"), std::string::npos);
    }
}

TEST_F(ShouyeProjectCellTest, NotInterestedReportsToTheDelegateIfThereIsOne)
{
    // With no delegate set, the tap must be a no-op; the reporter assigned afterwards sees only
    // the second tap.
    cell->setMd(model(R"({"id": "p7"})"));
    cell->notInterest->sendActions(ui::ControlEvent::TouchUpInside);
    auto reporter = std::make_shared<Reporter>();
    cell->delegate = reporter;
    cell->notInterest->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(reporter->reported, std::vector<std::string> {"p7"});
}
