#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Foundation/Log.h"
#include "UI/CollectionView.h"
#include "UI/DriverAccess.h"
#include "UI/Window.h"

using gfx::Rect;
using gfx::Size;
using ui::IndexPath;

TEST(CollectionViewFlowLayout, ItemsWrapLeftToRightAndSectionsStartOnANewLine)
{
    ui::CollectionViewFlowLayout layout;
    layout.minimumInteritemSpacing = 5;
    layout.minimumLineSpacing = 10;
    layout.sectionInset = {20, 20, 20, 20};

    struct Case {
        const char* name;
        double width;
        std::vector<ui::CollectionViewFlowLayout::SectionSizes> sections;
        std::vector<std::vector<Rect>> items;
        std::vector<Rect> headers;
        double contentHeight;
    };
    const Case cases[] = {
        {"three chips fit a line of 230, the fourth wraps", 270,
         {{0, {{70, 30}, {70, 30}, {70, 30}, {70, 30}}}},
         {{{20, 20, 70, 30}, {95, 20, 70, 30}, {170, 20, 70, 30}, {20, 60, 70, 30}}},
         {{0, 0, 270, 0}}, 110},
        {"a second section starts below its header", 270,
         {{42, {{70, 30}}}, {42, {{70, 30}}}},
         {{{20, 62, 70, 30}}, {{20, 174, 70, 30}}},
         {{0, 0, 270, 42}, {0, 112, 270, 42}}, 224},
        {"a chip wider than the line is cut to it", 270,
         {{0, {{500, 30}, {40, 30}}}},
         {{{20, 20, 230, 30}, {20, 60, 40, 30}}},
         {{0, 0, 270, 0}}, 110},
        {"mixed heights: the line is as tall as its tallest", 270,
         {{0, {{100, 50}, {100, 20}, {100, 20}}}},
         {{{20, 20, 100, 50}, {125, 20, 100, 20}, {20, 80, 100, 20}}},
         {{0, 0, 270, 0}}, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::CollectionViewFlowLayout::Result result = layout.layout(c.width, c.sections);
        ASSERT_EQ(result.sections.size(), c.items.size());
        for (size_t section = 0; section < c.items.size(); ++section) {
            EXPECT_EQ(result.sections[section].items, c.items[section]);
            EXPECT_EQ(result.sections[section].header, c.headers[section]);
        }
        EXPECT_EQ(result.contentHeight, c.contentHeight);
    }
}

TEST(CollectionViewFlowLayout, SevenColumnsOfASeventhFillALineWithoutSpilling)
{
    ui::CollectionViewFlowLayout layout;
    layout.minimumInteritemSpacing = 0;
    layout.minimumLineSpacing = 0;
    double width = 375;
    ui::CollectionViewFlowLayout::SectionSizes section{0, std::vector<Size>(14, Size{width / 7, 32})};
    ui::CollectionViewFlowLayout::Result result = layout.layout(width, {section});
    EXPECT_EQ(result.sections[0].items[6].y(), 0);
    EXPECT_EQ(result.sections[0].items[7], Rect(0, 32, width / 7, 32));
}

namespace {

// Chips in three sections, each with a header, counting what it had to make.
class Chips : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    long numberOfSectionsInCollectionView(ui::CollectionView&) override { return 3; }
    long numberOfItemsInSection(ui::CollectionView&, long) override { return 40; }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const IndexPath& indexPath) override
    {
        ++cellsAsked;
        auto cell = collectionView.dequeueReusableCellWithReuseIdentifier("chip", indexPath);
        cell->setTag(indexPath.section * 1000 + indexPath.item());
        return cell;
    }
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElementOfKind(ui::CollectionView& collectionView,
                                                                                  const std::string& kind,
                                                                                  const IndexPath& indexPath) override
    {
        auto header = collectionView.dequeueReusableSupplementaryViewOfKind(kind, "head", indexPath);
        header->setTag(100 + indexPath.section);
        return header;
    }
    void didSelectItemAtIndexPath(ui::CollectionView&, const IndexPath& indexPath) override
    {
        selected.push_back(indexPath);
    }

    int cellsAsked = 0;
    std::vector<IndexPath> selected;
};

template <typename Cell = ui::CollectionViewCell>
std::shared_ptr<ui::CollectionView> makeChipView(const std::shared_ptr<Chips>& chips)
{
    ui::CollectionViewFlowLayout layout;
    layout.itemSize = {70, 30};
    layout.minimumInteritemSpacing = 5;
    layout.sectionInset = {20, 20, 20, 20};
    layout.headerReferenceSize = {100, 42};
    // 335 wide: four chips a line.
    auto collection = ui::CollectionView::create({0, 0, 335, 300}, layout);
    collection->registerClass<Cell>("chip");
    collection->registerSupplementaryClass<ui::CollectionReusableView>(ui::kCollectionElementKindSectionHeader, "head");
    collection->setDataSource(chips);
    collection->setDelegate(chips);
    collection->layoutIfNeeded();
    return collection;
}

} // namespace

TEST(CollectionView, OnlyItemsOnScreenHaveCellsAndACellStaysTheSameObjectWhileShown)
{
    auto chips = std::make_shared<Chips>();
    auto collection = makeChipView(chips);
    // Header 0-42, lines at 62, 102, ..., 262: six lines of four in view.
    EXPECT_EQ(collection->visibleCells().size(), 24u);
    ui::CollectionViewCell* first = collection->cellForItemAtIndexPath(IndexPath::forItem(0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->tag(), 0);
    EXPECT_EQ(first->frame(), Rect(20, 62, 70, 30));
    EXPECT_EQ(collection->cellForItemAtIndexPath(IndexPath::forItem(39, 0)), nullptr);

    collection->setContentOffset({0, 20});
    collection->layoutIfNeeded();
    EXPECT_EQ(collection->cellForItemAtIndexPath(IndexPath::forItem(0, 0)), first);

    // Far down, the cells of section 0 were reused for section 2.
    collection->setContentOffset({0, collection->contentSize().height - 300});
    collection->layoutIfNeeded();
    EXPECT_EQ(collection->cellForItemAtIndexPath(IndexPath::forItem(0, 0)), nullptr);
    EXPECT_NE(collection->cellForItemAtIndexPath(IndexPath::forItem(39, 2)), nullptr);
    EXPECT_LE(collection->visibleCells().size(), 28u);

    int asked = chips->cellsAsked;
    collection->reloadData();
    EXPECT_EQ(collection->cellForItemAtIndexPath(IndexPath::forItem(39, 2))->tag(), 2039);
    EXPECT_GT(chips->cellsAsked, asked);
}

TEST(CollectionView, HeadersComeFromTheDataSourceAndATapSelectsTheItemUnderTheFinger)
{
    auto chips = std::make_shared<Chips>();
    auto window = ui::Window::create({0, 0, 375, 667});
    auto collection = makeChipView(chips);
    window->addSubview(collection);

    ui::View* header = collection->viewWithTag(100);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->frame(), Rect(0, 0, 335, 42));

    ui::DriverAccess::tap(*window, {95 + 10, 102 + 10}); // the second chip of the second line: item 5
    ui::DriverAccess::tap(*window, {92, 70});            // the gap between two chips
    ASSERT_EQ(chips->selected.size(), 1u);
    EXPECT_EQ(chips->selected[0], IndexPath::forItem(5, 0));
}

TEST(CollectionView, AnUnregisteredIdentifierGivesAPlainCellAndALogLine)
{
    ui::CollectionViewFlowLayout layout;
    auto collection = ui::CollectionView::create({0, 0, 300, 300}, layout);
    std::vector<std::string> lines;
    fnd::LogCapture capture([&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_NE(collection->dequeueReusableCellWithReuseIdentifier("unknown", IndexPath::forItem(0, 0)), nullptr);
    EXPECT_EQ(lines.size(), 1u);
}

TEST(CollectionView, ADataSourceLookingAtShownCellsWhileScrolledSeesNoEmptySlots)
{
    // Looks at the shown cells while asked for a new one.
    class LookingChips : public Chips {
    public:
        std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                       const IndexPath& indexPath) override
        {
            for (ui::CollectionViewCell* cell : collectionView.visibleCells())
                missingCells += cell == nullptr;
            return Chips::cellForItemAtIndexPath(collectionView, indexPath);
        }
        int missingCells = 0;
    };
    auto chips = std::make_shared<LookingChips>();
    auto collection = makeChipView(chips);
    collection->setContentOffset({0, 60});
    collection->layoutIfNeeded();
    EXPECT_EQ(chips->missingCells, 0);
    ASSERT_NE(collection->cellForItemAtIndexPath(IndexPath::forItem(27, 0)), nullptr);
    EXPECT_EQ(collection->cellForItemAtIndexPath(IndexPath::forItem(27, 0))->tag(), 27);
}

TEST(CollectionViewFlowLayout, JustifiedLinesSpreadTheirSpareRoomAndTheLastLineStaysPacked)
{
    ui::CollectionViewFlowLayout layout;
    layout.lineAlignment = ui::FlowLineAlignment::Justified;
    layout.minimumInteritemSpacing = 5;
    layout.minimumLineSpacing = 10;
    layout.sectionInset = {12, 16, 12, 16};

    struct Case {
        const char* name;
        double width;
        std::vector<Size> sizes;
        std::vector<Rect> items;
    };
    const Case cases[] = {
        // 343 points of line: four chips of 70 and three gaps of 21.
        {"five chips on a phone: four spread, the fifth packed left", 375,
         {{70, 30}, {70, 30}, {70, 30}, {70, 30}, {70, 30}},
         {{16, 12, 70, 30}, {107, 12, 70, 30}, {198, 12, 70, 30}, {289, 12, 70, 30}, {16, 52, 70, 30}}},
        {"chips of several widths: the wrapped line ends at the inset", 375,
         {{100, 30}, {150, 30}, {120, 30}, {60, 30}},
         {{16, 12, 100, 30}, {209, 12, 150, 30}, {16, 52, 120, 30}, {141, 52, 60, 30}}},
        {"a wrapped line of one chip stays left", 375,
         {{300, 30}, {300, 30}},
         {{16, 12, 300, 30}, {16, 52, 300, 30}}},
        {"a single line that fits is the last line: packed", 375,
         {{70, 30}, {70, 30}},
         {{16, 12, 70, 30}, {91, 12, 70, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::CollectionViewFlowLayout::Result result = layout.layout(c.width, {{0, c.sizes}});
        ASSERT_EQ(result.sections.size(), 1u);
        EXPECT_EQ(result.sections[0].items, c.items);
    }
}

namespace {

// A chip that shows its selected state the way the screens' chips do: by a look of its own.
class LookingChip : public ui::CollectionViewCell {
public:
    static std::shared_ptr<LookingChip> create(const Rect& frame) { return std::shared_ptr<LookingChip>(new LookingChip(frame)); }
    int lookChanges = 0;

protected:
    explicit LookingChip(const Rect& frame) : CollectionViewCell(frame) {}
    void selectedStateDidChange() override
    {
        ++lookChanges;
        contentView()->setBackgroundColor(isSelected() ? gfx::Color::orange() : gfx::Color::white());
    }
};

} // namespace

TEST(CollectionView, ACellTakesItsItemsSelectedStateWheneverItIsPlaced)
{
    auto chips = std::make_shared<Chips>();
    auto collection = makeChipView<LookingChip>(chips);
    auto chipAt = [&](long item, long section) {
        return dynamic_cast<LookingChip*>(collection->cellForItemAtIndexPath(IndexPath::forItem(item, section)));
    };
    ASSERT_NE(chipAt(0, 0), nullptr);
    EXPECT_FALSE(chipAt(0, 0)->isSelected());

    // Selecting shows on the cell on screen at once; a tap leaves the selection to the delegate.
    collection->setIndexPathsForSelectedItems({IndexPath::forItem(0, 0), IndexPath::forItem(2, 0)});
    EXPECT_TRUE(chipAt(0, 0)->isSelected());
    EXPECT_TRUE(chipAt(2, 0)->isSelected());
    EXPECT_EQ(chipAt(2, 0)->contentView()->backgroundColor(), gfx::Color::orange());
    collection->deselectItemAtIndexPath(IndexPath::forItem(0, 0));
    EXPECT_FALSE(chipAt(0, 0)->isSelected());
    EXPECT_EQ((std::vector<IndexPath>{IndexPath::forItem(2, 0)}), collection->indexPathsForSelectedItems());

    // Off screen, the selected chip's cell is reused for other items, which show unselected,
    // and the chip coming back shows selected again; a reload keeps the selection.
    collection->selectItemAtIndexPath(IndexPath::forItem(39, 2));
    collection->setContentOffset({0, collection->contentSize().height - 300});
    collection->layoutIfNeeded();
    for (ui::CollectionViewCell* cell : collection->visibleCells()) {
        std::optional<IndexPath> path = collection->indexPathForCell(*cell);
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(cell->isSelected(), *path == IndexPath::forItem(39, 2));
    }
    collection->setContentOffset({0, 0});
    collection->reloadData();
    collection->layoutIfNeeded();
    EXPECT_TRUE(chipAt(2, 0)->isSelected());
    EXPECT_FALSE(chipAt(1, 0)->isSelected());
    // Setting the same state again changes no look.
    int changes = chipAt(2, 0)->lookChanges;
    collection->selectItemAtIndexPath(IndexPath::forItem(2, 0));
    EXPECT_EQ(chipAt(2, 0)->lookChanges, changes);
}
