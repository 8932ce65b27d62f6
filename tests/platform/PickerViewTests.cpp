#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Graphics/Canvas.h"
#include "Host/PointerInput.h"
#include "UI/DriverAccess.h"
#include "UI/PickerView.h"
#include "UI/ScrollView.h"
#include "UI/Window.h"

namespace {

// One wheel of cities, recording what the user chose.
class Cities : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    long numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    long numberOfRowsInComponent(ui::PickerView&, long) override { return static_cast<long>(names.size()); }
    std::string titleForRow(ui::PickerView&, long row, long) override { return names[static_cast<size_t>(row)]; }
    void didSelectRow(ui::PickerView&, long row, long) override { chosen.push_back(row); }

    std::vector<std::string> names{"北京", "上海", "广州", "深圳", "杭州"};
    std::vector<long> chosen;
};

} // namespace

TEST(PickerView, StartsOnTheFirstRowAndOnlyTheUserTellsTheDelegate)
{
    auto cities = std::make_shared<Cities>();
    auto window = ui::Window::create({0, 0, 375, 667});
    auto picker = ui::PickerView::create({0, 447, 375, 220});
    picker->setDataSource(cities);
    picker->setDelegate(cities);
    window->addSubview(picker);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);

    picker->selectRow(2, 0);
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    EXPECT_TRUE(cities->chosen.empty());

    // A tap one row below the middle band turns the wheel to the next row.
    ui::DriverAccess::tap(*window, {187, 447 + 110 + ui::PickerView::kRowHeight});
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    EXPECT_EQ(cities->chosen, std::vector<long>{3});

    cities->names = {"北京"};
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    cities->names.clear();
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
}

namespace {

constexpr double kPickerTop = 447;
constexpr double kBandMiddle = kPickerTop + 110;

// Ten cities on a wheel at the bottom of a window, row 4 selected.
struct CityWheel {
    CityWheel()
    {
        cities->names = {"北京", "上海", "广州", "深圳", "杭州", "成都", "武汉", "南京", "西安", "重庆"};
        picker->setDataSource(cities);
        picker->setDelegate(cities);
        window->addSubview(picker);
        picker->selectRow(4, 0);
    }

    // The finger goes down in the band (unless it is down already) and moves
    // by `steps` one after the other; it stays down.
    void dragBy(const std::vector<double>& steps)
    {
        if (!m_down)
            window->touchBegan(m_finger);
        m_down = true;
        for (double step : steps) {
            m_finger.y += step;
            window->touchMoved(m_finger);
        }
    }
    void lift() { window->touchEnded(m_finger); }

    // The wheel's pixels as drawn in its window.
    std::vector<uint32_t> drawing()
    {
        gfx::Canvas canvas(window->bounds().size, 2);
        picker->render(canvas);
        return canvas.snapshot()->pixels();
    }

    std::shared_ptr<Cities> cities = std::make_shared<Cities>();
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<ui::PickerView> picker = ui::PickerView::create({0, kPickerTop, 375, 220});

private:
    gfx::Point m_finger{187, kBandMiddle};
    bool m_down = false;
};

} // namespace

// The wheel follows the finger as it moves in small steps, tells no one until
// the finger lifts, and then settles on the row nearest the band and reports
// it; it turns no further than its first and last rows.
TEST(PickerViewDrag, TheWheelFollowsTheFingerAndSettlesOnTheNearestRow)
{
    const double row = ui::PickerView::kRowHeight;
    struct Case {
        const char* name;
        std::vector<double> steps;
        long settledOn;
    };
    const Case cases[] = {
        {"up two rows", std::vector<double>(6, -row / 3), 6},
        {"down one row", std::vector<double>(4, row / 4), 3},
        {"up a row and a third", {-12, -12, -12, -12}, 5},
        {"up a row and two thirds", {-20, -20, -20}, 6},
        {"back where it started", {-12, -12, 12, 12}, 4},
        {"far past the last row", std::vector<double>(20, -row), 9},
        {"far past the first row", std::vector<double>(20, row), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CityWheel wheel;
        wheel.dragBy(c.steps);
        EXPECT_EQ(wheel.picker->selectedRowInComponent(0), 4);
        EXPECT_TRUE(wheel.cities->chosen.empty());
        wheel.lift();
        EXPECT_EQ(wheel.picker->selectedRowInComponent(0), c.settledOn);
        EXPECT_EQ(wheel.cities->chosen, std::vector<long>{c.settledOn});
    }
}

// Half-way through a drag the wheel shows where the finger has taken it: one
// row up, it looks as the wheel with the next row selected does.
TEST(PickerViewDrag, MidDragTheWheelIsDrawnWhereTheFingerHasTakenIt)
{
    CityWheel dragged;
    CityWheel settled;
    settled.picker->selectRow(5, 0);
    const std::vector<uint32_t> before = dragged.drawing();

    dragged.dragBy({-9});
    EXPECT_TRUE(dragged.drawing() != before) << "the wheel moved with the finger";
    dragged.dragBy({-9, -9, -9});
    EXPECT_TRUE(dragged.drawing() == settled.drawing()) << "one row up looks as the next row selected";
    dragged.window->touchCancelled();
    EXPECT_TRUE(dragged.drawing() == before) << "a cancelled drag leaves the wheel where it was";
    EXPECT_TRUE(dragged.cities->chosen.empty());
}

// In the window a drag over a wheel turns the wheel, even inside a scroll
// view that could scroll the other way.
TEST(PickerViewDrag, ThePointerTurnsAWheelInsideAScrollView)
{
    CityWheel wheel;
    auto page = ui::ScrollView::create({0, 0, 375, 667});
    page->setContentSize({375, 2000});
    wheel.window->addSubview(page);
    page->addSubview(wheel.picker);
    wheel.window->makeKeyAndVisible();

    host::PointerInput pointer;
    double seconds = 0;
    gfx::Point finger{187, kBandMiddle};
    pointer.press(finger, seconds);
    for (int step = 0; step < 8; ++step) {
        finger.y -= ui::PickerView::kRowHeight / 4;
        pointer.move(finger, seconds += 0.02);
    }
    pointer.release(finger, seconds += 0.2);
    EXPECT_EQ(page->contentOffset(), (gfx::Point{0, 0}));
    EXPECT_EQ(wheel.cities->chosen, std::vector<long>{6});
}
