#pragma once
#include <memory>
#include <string>
#include "Core/ListTable.h"
#include "Foundation/NotificationCenter.h"
#include "UI/ViewController.h"

class CustomButton;
class FilterPanel;
class HomeBanners;
class ProjectRowActions;
class newProjectMd;
struct FilterTexts;

// The investor's projects tab: three mode buttons ("最新", "最热", "筛选")
// over a paged list of project cards with the banner strip at its head.
// Modes, each sent as the query's "type":
//
//   number   entered by                       "fields", "citys", "raunds"
//   1        set-up, "最新"                    empty
//   2        "最热"                            empty
//   3        the filter panel's "确定"          the confirmed choice
//   4        "立即看看" with a stored preference the preference's ids
//
// Each request carries the mode and texts it was sent with; a mode change
// refreshes the list, and replies of an earlier refresh are dropped.
class projectVC : public ui::ViewController {
public:
    static std::shared_ptr<projectVC> create();

    // The mode buttons' and the search button's actions.
    void findnew(CustomButton& sender);
    void findhot(CustomButton& sender);
    void findfilter(CustomButton& sender);
    void searchproject();
    // "collectSuccess": the rows of the posted project show it un-collected.
    void collectSuccessNotification(const fnd::Notification& notification);

    long number = 1;
    std::string fields;
    std::string ranuds;
    std::string citys;

protected:
    projectVC();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setUpNavigationBar();
    void makeModeButtons();
    void makeTable();
    void enterMode(long mode, CustomButton& sender);
    void showModeButton(const CustomButton& chosen);
    void filterConfirmed(const FilterTexts& texts);
    void preferenceApplied(const FilterTexts& ids);
    void refreshFromTop();
    void sendPage(const PagedListCore::Request& request, replyBlock block);

    std::shared_ptr<CustomButton> m_newbutton;
    std::shared_ptr<CustomButton> m_hotbutton;
    std::shared_ptr<CustomButton> m_filterbutton;
    std::shared_ptr<ListTable<newProjectMd>> m_rows;
    std::shared_ptr<ProjectRowActions> m_rowActions;
    std::shared_ptr<HomeBanners> m_banners;
    std::shared_ptr<FilterPanel> m_filterPanel;
    fnd::ObserverToken m_collectSuccess;
};
