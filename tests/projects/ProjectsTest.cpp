/*
 * Builds the shared fixture for projects-tab screen tests. It provides JSON builders for project
 * rows, list replies and banner replies, and a transport handler that pages a fixed id list ten
 * rows at a time. Further helpers show the home list in a tab bar and read its cards. Replies are
 * built as fnd::Value and dumped to strings, so tests can register them with reply() or have
 * serveProjects answer them. Reading cards scrolls the table, so rowIds puts the offset back at
 * its minimum before returning.
 */
#include "projects/ProjectsTest.h"

#include "Projects/projectVC.h"
#include "Projects/shouyeProjectCell.h"
#include "UI/NavigationController.h"
#include "UI/TabBarController.h"
#include "UI/TableView.h"
#include "support/Found.h"

fnd::Value ProjectsTest::projectRow(const std::string& id, bool collected)
{
    // Every field except id, name and intro is the same for each row, so rows differ only through
    // their id. Name and intro are the id appended to fixed prefixes.
    fnd::Value row {{"id", id},          {"name", "项目" + id}, {"intro", "简介" + id}, {"field", "人工智能"},
                    {"city", "北京"},     {"raund", "A轮"},     {"address", "北京市"},   {"amount", "500"},
                    {"readNum", 12},     {"imageList", ""}};
    // Only collected rows get a collectionId key. An uncollected row has no such key at all,
    // rather than holding an empty value.
    if (collected)
        row["collectionId"] = "c" + id;
    return row;
}

std::string ProjectsTest::listReply(const std::vector<std::string>& ids, bool lastPage)
{
    fnd::Value rows = fnd::Value::array();
    for (const std::string& id : ids)
        rows.push_back(projectRow(id));
    // totalCount is the number of ids in this reply, not the size of any larger list, and lastPage
    // is whatever the caller passes.
    return fnd::Value {{"retCode", 1}, {"msg", "成功"}, {"data", {{"projects", rows}}},
                       {"page", {{"totalCount", ids.size()}, {"lastPage", lastPage}}}}
        .dump();
}

std::string ProjectsTest::bannerReply(int count, long width, long height, long redirectType)
{
    fnd::Value banners = fnd::Value::array();
    // Banner index n gives an id, name, image url and page url that all end in n, counting from 0.
    // A count of 0 yields an empty banners array.
    for (int index = 0; index < count; ++index) {
        std::string n = std::to_string(index);
        banners.push_back({{"id", "b" + n}, {"name", "横幅" + n}, {"imageUrl", "http://pictures/b" + n + ".png"},
                           {"url", "http://pages/b" + n + ".html"}, {"redirectType", redirectType},
                           {"width", width}, {"height", height}});
    }
    return fnd::Value {{"retCode", 1}, {"data", {{"banners", banners}}}}.dump();
}

std::vector<std::string> ProjectsTest::projectIds(int count)
{
    std::vector<std::string> ids;
    for (int index = 1; index <= count; ++index)
        ids.push_back("p" + std::to_string(index));
    return ids;
}

void ProjectsTest::serveProjects(std::vector<std::string> ids, std::set<std::string> collected)
{
    // ids and collected are captured by value, so the handler keeps its own copies after
    // serveProjects returns and can answer every later query request.
    host.transport().on(actionIs(kQuery), [ids, collected](const ScriptedTransport::Request& request) {
        std::optional<DecodedRequest> decoded = decodeRequest(request);
        const std::string* pageNo = decoded ? decoded->find("pageNo") : nullptr;
        // A request that cannot be decoded, or has no pageNo, means page 1. Values below 1 are
        // raised to 1, which also keeps page - 1 non-negative for the size_t cast below.
        long page = pageNo ? std::max(1L, fnd::intValue(fnd::Value(*pageNo))) : 1;
        // With 23 ids, pageNo 3 gives first 20 and end 23 (p21 to p23), and lastPage is true.
        // pageNo 4 clamps first to 23, returns no rows and still reports lastPage true.
        size_t first = std::min(ids.size(), static_cast<size_t>(page - 1) * 10);
        size_t end = std::min(ids.size(), first + 10);
        fnd::Value rows = fnd::Value::array();
        for (size_t index = first; index < end; ++index)
            rows.push_back(projectRow(ids[index], collected.count(ids[index]) > 0));
        fnd::Value reply {{"retCode", 1}, {"data", {{"projects", rows}}},
                          {"page", {{"totalCount", ids.size()}, {"lastPage", end >= ids.size()}}}};
        return net::HttpResult::fromStatus(200, reply.dump());
    });
}

std::shared_ptr<projectVC> ProjectsTest::showHome(const std::string& banners)
{
    signIn(user(1));
    // The banner reply is registered before the screen is created and shown, so a banner request
    // sent while the screen appears finds it.
    reply(kBanners, banners);
    auto home = projectVC::create();
    tabs = ui::TabBarController::create();
    tabs->setViewControllers({ui::NavigationController::create(home)});
    host.show(tabs);
    driver().advance(1);
    return home;
}

ui::TableView& ProjectsTest::table()
{
    return found(driver().viewNamed<ui::TableView>("tableView"), "the table view named \"tableView\"");
}

shouyeProjectCell* ProjectsTest::card(long row)
{
    ui::TableView& list = table();
    // Scrolling the row to the top without animation and then laying out forces its cell to exist.
    // The cast yields null when the row has no cell or a cell of another class.
    list.scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::Top, false);
    list.layoutIfNeeded();
    return dynamic_cast<shouyeProjectCell*>(list.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
}

std::vector<std::string> ProjectsTest::rowIds()
{
    std::vector<std::string> ids;
    ui::TableView& list = table();
    list.layoutIfNeeded();
    for (long row = 0; row < list.numberOfRowsInSection(0); ++row) {
        shouyeProjectCell* shown = card(row);
        // A row whose card cannot be read is recorded as "?", so the result keeps exactly one
        // entry per row.
        ids.push_back(shown ? shown->projectId() : "?");
    }
    // card() scrolls the table, so the offset is reset to its minimum to leave the table where
    // later steps expect it.
    list.setContentOffset(list.minimumContentOffset());
    return ids;
}

std::vector<std::string> ProjectsTest::sentValues(const std::string& action, const std::string& key)
{
    std::vector<std::string> values;
    for (const DecodedRequest& request : sent(action))
        values.push_back(request.find(key) ? *request.find(key) : "?");
    return values;
}

void ProjectsTest::pullDown()
{
    // A failing ASSERT_TRUE returns only from this helper, not from the calling test. The one-tick
    // advance lets the pull's work and the spring-back run.
    ASSERT_TRUE(driver().pullDown(table()));
    driver().advance(1);
}

void ProjectsTest::pullUp()
{
    ASSERT_TRUE(driver().pullUp(table()));
    driver().advance(1);
}
