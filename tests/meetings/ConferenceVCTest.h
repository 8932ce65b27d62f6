#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Meetings/ConferenceVC.h"
#include "Meetings/touzhirenUnfinishCell.h"
#include "Meetings/touzhirenendMeetingCell.h"
#include "MeetingReplies.h"
#include "UI/NavigationController.h"
#include "UI/TabBarController.h"
#include "UI/Window.h"
#include "support/Found.h"
#include "support/ScreenTest.h"

// The investor's meetings tab in its navigation controller inside a tab bar,
// with the lists' replies scripted by filter and page.
class ConferenceVCTest : public ScreenTest {
public:
    void answer(const std::string& status, const std::string& body, int pageNo = 0)
    {
        host.transport().on(meetingReplies::investorList(status, pageNo), ScriptedTransport::reply(body));
    }
    // The tab in its navigation controller inside a tab bar, as the investor sees it.
    void open()
    {
        signIn(user(1));
        screen = ConferenceVC::create();
        navigation = ui::NavigationController::create(screen);
        tabs = ui::TabBarController::create();
        tabs->setViewControllers({navigation});
        host.show(tabs);
        driver().advance(1);
    }
    static std::vector<std::string> ids(const PagedList<meetingLIstMd>& list)
    {
        std::vector<std::string> shown;
        for (long row = 0; row < list.count(); ++row)
            shown.push_back(meetingLIstMd::text(list.model(row)->myid));
        return shown;
    }
    std::vector<std::string> pagesAsked(const std::string& status)
    {
        std::vector<std::string> pages;
        for (const DecodedRequest& request : sent(meetingReplies::kInvestorLists))
            if (request.find("status") && *request.find("status") == status)
                pages.push_back(entryOf(request, "pageNo"));
        return pages;
    }
    // The cell of a row as the table shows it now (laid out first, as a frame is).
    touzhirenUnfinishCell& unfinishedCell(long row)
    {
        driver().window()->layoutIfNeeded();
        return found(dynamic_cast<touzhirenUnfinishCell*>(screen->tableView->cellForRowAtIndexPath({0, row})),
                     "an unfinished meeting's cell at row " + std::to_string(row));
    }
    touzhirenendMeetingCell& endedCell(long row)
    {
        driver().window()->layoutIfNeeded();
        return found(dynamic_cast<touzhirenendMeetingCell*>(screen->sectableview->cellForRowAtIndexPath({0, row})),
                     "an ended meeting's cell at row " + std::to_string(row));
    }
    bool emptyShown(const PagedList<meetingLIstMd>& list) const { return !list.emptyView()->isHidden(); }

    std::shared_ptr<ConferenceVC> screen;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::TabBarController> tabs;
};
