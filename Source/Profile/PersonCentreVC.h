#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "UI/TableView.h"
#include "UI/ViewController.h"

namespace ui {
class ImageView;
}
class CustomLabel;
class PersonCentreVC;

// One entry of a personal centre's list: its icon, its text and what a tap opens.
struct PersonCentreRow {
    std::string icon;
    std::string text;
    std::function<std::shared_ptr<ui::ViewController>()> makeScreen;
};

// What differs between the two roles' centres.
struct PersonCentreRole {
    std::vector<std::vector<PersonCentreRow>> sections;
    double tableHeight = 0;
    // The entry texts' width as a share of the screen's.
    double textWidthShare = 0.5;
    // Handed to personal information: 2 lays it out for the project side.
    long informationNum = 0;
    bool pushesInformationAnimated = false;
    // The project side's centre shows its tab bar at load and hides its
    // navigation bar each time it appears; the investor's tab bar does that.
    bool managesOwnBars = false;
};

// A "我的" tab: the signed-in user's portrait and nickname on a red header
// (a tap on the portrait or the arrow opens personal information) over a
// short list of entries, each pushing its screen without animation. The
// header is built once from the stored user; the portrait changes only when
// personal information hands back a saved one. PersonalVC and FApersonVC
// give the roles' tables.
class PersonCentreVC : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::shared_ptr<ui::ImageView> headImage;
    std::shared_ptr<CustomLabel> name;

    // Pushes personal information with the portrait the header shows now; its
    // completion puts a saved portrait into the header and shows "修改成功".
    void openPersonalInformation();

    // ui::TableViewDataSource
    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    // ui::TableViewDelegate
    double heightForHeaderInSection(ui::TableView& tableView, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    explicit PersonCentreVC(PersonCentreRole role);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    friend struct PersonCentreVCTestAccess;
    // Made on first use.
    std::shared_ptr<ui::TableView> tableView();

    void buildHeader();
    // Decodes on a background queue the pictures its first showing draws
    // and draws its rows' glyphs once there.
    void preparePictures() const;
    const PersonCentreRow* rowAt(const ui::IndexPath& indexPath) const;

    PersonCentreRole m_role;
    std::shared_ptr<ui::TableView> m_tableView;
};
