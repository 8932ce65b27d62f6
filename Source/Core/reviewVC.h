#pragma once
#include <memory>
#include <string>
#include "UI/TableViewDataSource.h"
#include "UI/ViewController.h"

namespace ui {
class Button;
class Label;
class TableView;
} // namespace ui
class personDetail;

// "投资人认证" as a status page: the review hint, the time the application
// was made, its status and its five texts in a table, and "返回" to a new
// sign-in screen. Built in code below the navigation bar. No screen opens it.
class reviewVC : public ui::ViewController,
                 public ui::TableViewDataSource,
                 public ui::TableViewDelegate {
public:
    static std::shared_ptr<reviewVC> create();

    // Read when the view loads.
    std::shared_ptr<personDetail> pdModel;

    // Made on first use, each placed below the one before.
    const std::shared_ptr<ui::Label>& notifylable();
    const std::shared_ptr<ui::Label>& timelable();
    const std::shared_ptr<ui::Label>& statuelable();
    const std::shared_ptr<ui::TableView>& tableview();
    const std::shared_ptr<ui::Button>& logAction();

    // The height of `text` in the system font of 17 points, wrapped within the
    // screen's width less 40, at most 1000 high.
    static double calculateheight(const std::string& text);

    // ui::TableViewDataSource
    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;

protected:
    reviewVC();
    void viewDidLoad() override;

private:
    // Presents a new sign-in screen.
    void backToSignIn();

    std::shared_ptr<ui::Label> m_notifylable;
    std::shared_ptr<ui::Label> m_timelable;
    std::shared_ptr<ui::Label> m_statuelable;
    std::shared_ptr<ui::TableView> m_tableview;
    std::shared_ptr<ui::Button> m_logAction;
};
