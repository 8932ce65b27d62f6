/*
 * Provides the shared setup for the project detail screen tests: the demo project and the details
 * reply built from it, the screens mounted over a list, and readers for the detail table.
 * showOverList sets m_list, which top() reads, so top() returns nullptr until showOverList has
 * run.
 */
#include "projects/DetailScreenTest.h"

#include "UI/NavigationController.h"
#include "UI/TabBarController.h"
#include "UI/TableView.h"
#include "support/Found.h"

fnd::Value DetailScreenTest::fullProject(const fnd::Value& changes)
{
    fnd::Value project = {
        {"id", "p1"},
        {"name", "云栖智算"},
        {"intro", "一站式模型推理平台/n按调用量计费"},
        {"field", "人工智能"},
        {"amount", 3000},
        {"city", "杭州"},
        {"cityId", "330100"},
        {"raund", "A轮"},
        {"uid", "u2001"},
        {"address", "杭州市西湖区文三路90号"},
        {"conference", "工作日白天优先"},
        {"investment", "亮点一/n亮点二/n亮点三"},
        {"market", "市场一/n市场二"},
        {"product", "产品一"},
        {"business", "模式一/n模式二"},
        {"company", "杭州云栖智算科技有限公司"},
        {"url", "http://site.test/p1.html"},
        {"iosUrl", "http://site.test/p1-app.html"},
        {"outcomes", "数据一/n数据二"},
        {"team", R"([{"avatar": "", "name": "周明远", "position": "CEO", "intro": "十年经验"},
                    {"name": "孙雨桐", "position": "CTO", "intro": "分布式系统博士"}])"},
        {"imageList", ""},
        {"bpUrl", "http://plans.test/p1.html"},
    };
    // A key whose change is null is removed and any other key is added or overwritten. For
    // example, {"bpUrl": null} drops the plan link and {"amount": 0} replaces 3000.
    for (const auto& [key, value] : changes.items()) {
        if (value.is_null())
            project.erase(key);
        else
            project[key] = value;
    }
    return project;
}

std::string DetailScreenTest::detailsReply(const fnd::Value& project)
{
    // Wraps the project as "data"."project" with retCode 1.
    return fnd::Value {{"retCode", 1}, {"msg", "成功"}, {"data", {{"project", project}}}}.dump();
}

void DetailScreenTest::showOverList(std::shared_ptr<ui::ViewController> screen, bool fromPersonalCentre)
{
    m_list = ui::ViewController::create();
    m_list->setTitle("列表");
    auto navigation = ui::NavigationController::create(m_list);
    tabs = ui::TabBarController::create();
    tabs->setViewControllers({navigation, ui::NavigationController::create(ui::ViewController::create())});
    host.show(tabs);
    // Advancing lets the tab bar appear before the bars are set and the screen is pushed.
    driver().advance(1);
    // The navigation bar is hidden only for a screen opened from the personal centre.
    navigation->setNavigationBarHidden(fromPersonalCentre, false);
    // The bottom bar is hidden on push unless the screen is opened from the personal centre.
    screen->setHidesBottomBarWhenPushed(!fromPersonalCentre);
    navigation->push(std::move(screen), false);
    driver().advance(1);
}

ui::ViewController* DetailScreenTest::top() const
{
    // Returns nullptr before showOverList has run, or when the list has no navigation controller.
    ui::NavigationController* navigation = m_list ? m_list->navigationController() : nullptr;
    return navigation ? navigation->topViewController() : nullptr;
}

ui::TableView& DetailScreenTest::table()
{
    return found(driver().viewNamed<ui::TableView>("tableView"), "the table view named \"tableView\"");
}

ui::TableViewCell* DetailScreenTest::cellAt(long section, long row)
{
    ui::TableView& shown = table();
    // Lays the table out first so the section and row counts match its data.
    shown.layoutIfNeeded();
    // A section or row past the end gives nullptr without scrolling.
    if (section >= shown.numberOfSections() || row >= shown.numberOfRowsInSection(section))
        return nullptr;
    const ui::IndexPath path = ui::IndexPath::forRow(row, section);
    // Scrolls the row into view and lays the table out again before asking for its cell.
    shown.scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::Top, false);
    shown.layoutIfNeeded();
    return shown.cellForRowAtIndexPath(path);
}

std::vector<std::string> DetailScreenTest::textsIn(const ui::View& root)
{
    std::vector<std::string> texts;
    // A view without text adds nothing itself, but its subviews are still walked. Its own text
    // comes before theirs, in subview order.
    if (!root.visibleText().empty())
        texts.push_back(root.visibleText());
    for (const auto& subview : root.subviews()) {
        std::vector<std::string> inner = textsIn(*subview);
        texts.insert(texts.end(), inner.begin(), inner.end());
    }
    return texts;
}
