#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "Foundation/Value.h"
#include "support/ScreenTest.h"

class projectVC;
class shouyeProjectCell;
namespace ui {
class TabBarController;
class TableView;
} // namespace ui

// Screen tests of the projects tab: a scripted project list served by pages
// of ten as the stand-in serves it ("lastPage" on the page that holds the
// last rows), the home list shown in a tab bar, and ways to read the cards.
class ProjectsTest : public ScreenTest {
public:
    static constexpr const char* kQuery = "/project/query.json";
    static constexpr const char* kBanners = "/user/getBanner.json";

    // One project row as the server sends it.
    static fnd::Value projectRow(const std::string& id, bool collected = false);
    // A list reply of these rows.
    static std::string listReply(const std::vector<std::string>& ids, bool lastPage = false);
    // A banner reply with `count` banners of `width` x `height` pixels.
    static std::string bannerReply(int count, long width = 750, long height = 300, long redirectType = 2);
    // "p1" ... "pN".
    static std::vector<std::string> projectIds(int count);

    // Every later query is answered from `ids` by its "pageNo" (ten a page);
    // rows of `collected` carry a "collectionId".
    void serveProjects(std::vector<std::string> ids, std::set<std::string> collected = {});

    // Signs the investor in and shows the home list in a tab bar (banners as `banners`).
    std::shared_ptr<projectVC> showHome(const std::string& banners = R"({"retCode":1,"data":{"banners":[]}})");
    ui::TableView& table();
    // The card of `row`, scrolled into view.
    shouyeProjectCell* card(long row);
    // The project ids of the rows, top to bottom.
    std::vector<std::string> rowIds();
    std::vector<std::string> sentValues(const std::string& action, const std::string& key);
    // Each pull lets the content spring back before the next.
    void pullDown();
    void pullUp();

    std::shared_ptr<ui::TabBarController> tabs;
};
