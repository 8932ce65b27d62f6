#include "support/SampleListScreen.h"

#include "Core/ZVUser.h"
#include "Foundation/Memory.h"
#include "UI/Label.h"
#include "UI/TableViewCell.h"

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
    table = ui::TableView::create(view()->bounds());
    table->setDataSource(fnd::weakRef(this));
    table->setDelegate(fnd::weakRef(this));
    view()->addSubview(table);
    list = PagedList<Item>::create(*this, table, m_rules, [](const PagedListCore::Request& request, replyBlock block) {
        ZVUser::getCollectionquertyWithpageNo(request.page, std::move(block));
    });
    auto empty = ui::Label::create({0, 100, 200, 20});
    empty->setText("空空如也");
    list->setEmptyView(empty);
}

long SampleListScreen::numberOfRowsInSection(ui::TableView&, long)
{
    return list->count();
}

std::shared_ptr<ui::TableViewCell> SampleListScreen::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                           const ui::IndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCell<ui::TableViewCell>("row");
    auto item = list->model(indexPath.row);
    cell->textLabel().setText(item ? "row " + item->id : "");
    return cell;
}

std::vector<std::string> SampleListScreen::ids() const
{
    std::vector<std::string> shown;
    for (long row = 0; row < list->count(); ++row)
        shown.push_back(list->model(row)->id);
    return shown;
}
