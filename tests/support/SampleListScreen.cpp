/*
 * A minimal paged list screen. viewDidLoad hands ListTable the stored rules, a sender that fetches
 * each page by number, the empty-view content, a cell filler and the swipe handling, then keeps
 * the table and paged list it built. A swipe removes the item by id through rows, and ids reads
 * the paged list's models from the top down. create must be used so that m_rules is set before the
 * view loads.
 */
#include "support/SampleListScreen.h"

#include "Core/ZVUser.h"
#include "Foundation/Memory.h"
#include "UI/Label.h"

void SampleListScreen::Item::setValuesForKeysWithDictionary(const fnd::Value& row)
{
    id = fnd::displayText(fnd::at(row, "id"));
}

std::shared_ptr<SampleListScreen> SampleListScreen::create(PagedListCore::Rules rules)
{
    auto screen = std::shared_ptr<SampleListScreen>(new SampleListScreen());
    screen->m_rules = std::move(rules);
    return screen;
}

void SampleListScreen::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    rows = ListTable<Item>::create(*this, *view(), {
        .rules = m_rules,
        .send = [](const PagedListCore::Request& request, replyBlock block) {
            ZVUser::getCollectionquertyWithpageNo(request.page, std::move(block));
        },
        .empty = {.picture = "我收藏的项目", .text = "空空如也"},
        .cells = ListCells<Item>::of<RowCell>([](RowCell& cell, const std::shared_ptr<Item>& item, long) {
            // A null item gives an empty label instead of dereferencing the pointer.
            cell.textLabel().setText(item ? "row " + item->id : "");
        }),
        .swipes = [](const Item&) { return true; },
        .swipedAway = fnd::weakMethod(this, &SampleListScreen::removeRow),
    });
    table = rows->tablePointer();
    list = rows->listPointer();
}

void SampleListScreen::removeRow(const std::shared_ptr<Item>& item)
{
    rows->removeId(item->id);
}

std::vector<std::string> SampleListScreen::ids() const
{
    std::vector<std::string> shown;
    for (long row = 0; row < list->count(); ++row)
        shown.push_back(list->model(row)->id);
    return shown;
}
