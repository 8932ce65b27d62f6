#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "UI/DriverAccess.h"
#include "UI/PickerView.h"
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
