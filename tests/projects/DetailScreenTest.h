#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Foundation/Value.h"
#include "support/ScreenTest.h"

namespace ui {
class TabBarController;
class TableView;
class TableViewCell;
class ViewController;
} // namespace ui

// Screen tests of the project detail screens: a full demo project as the
// server sends it, the screens shown inside a tab bar over a plain list
// screen (as a list opens them), and ways to read the detail table.
class DetailScreenTest : public ScreenTest {
public:
    static constexpr const char* kDetails = "/project/getDetails.json";
    static constexpr const char* kModify = "/collection/modify.json";
    static constexpr const char* kMail = "/project/sendForMail.json";

    // "data"."project" with every field, two members and both links; `changes` replace keys.
    static fnd::Value fullProject(const fnd::Value& changes = fnd::Value::object());
    static std::string detailsReply(const fnd::Value& project);

    // A tab bar whose first tab's navigation controller holds a plain list
    // screen, then `screen` pushed over it with the tab bar hidden. The
    // personal centre hides its navigation bar: `fromPersonalCentre`.
    void showOverList(std::shared_ptr<ui::ViewController> screen, bool fromPersonalCentre = false);
    ui::ViewController& list() const { return *m_list; }
    // The screen on top of the list's navigation stack.
    ui::ViewController* top() const;

    // The visible table named "tableView".
    ui::TableView& table();
    // The cell of a row, scrolled into view; nullptr when the table has no such row.
    ui::TableViewCell* cellAt(long section, long row = 0);
    // The texts of the views inside `root`, depth first.
    static std::vector<std::string> textsIn(const ui::View& root);
    bool shows(const std::string& text) { return driver().viewWithText(text) != nullptr; }

    std::shared_ptr<ui::TabBarController> tabs;

private:
    std::shared_ptr<ui::ViewController> m_list;
};
