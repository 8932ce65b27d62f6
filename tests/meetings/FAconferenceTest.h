#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Foundation/TypeName.h"
#include "Meetings/FAconference.h"
#include "Meetings/ProjectSideListVC.h"
#include "MeetingReplies.h"
#include "UI/NavigationController.h"
#include "UI/TabBarController.h"
#include "UI/Window.h"
#include "support/Found.h"
#include "support/ScreenTest.h"

// The project side's meetings tab in its navigation controller inside a tab
// bar, with the lists' replies scripted by filter and page.
class FAconferenceTest : public ScreenTest {
public:
    void answer(const std::string& status, const std::string& body, int pageNo = 0)
    {
        host.transport().on(meetingReplies::projectList(status, pageNo), ScriptedTransport::reply(body));
    }
    // Every list answers with no meetings unless a test says otherwise.
    void answerAllEmpty()
    {
        for (const char* status : {"notConfirm", "confirm", "end"})
            answer(status, meetingReplies::page({}, true));
    }
    void open()
    {
        make();
        show();
    }
    // The tab made, with the tab bar, and not yet shown.
    void make()
    {
        signIn(user(2));
        screen = FAconference::create();
    }
    void show()
    {
        navigation = ui::NavigationController::create(screen);
        tabs = ui::TabBarController::create();
        tabs->setViewControllers({navigation});
        host.show(tabs);
        driver().advance(1);
    }
    static std::vector<std::string> ids(const ProjectSideListVC& list)
    {
        std::vector<std::string> shown;
        for (long row = 0; list.list() && row < list.list()->count(); ++row)
            shown.push_back(meetingLIstMd::text(list.list()->model(row)->myid));
        return shown;
    }
    std::vector<std::string> pagesAsked(const std::string& status)
    {
        std::vector<std::string> pages;
        for (const DecodedRequest& request : sent(meetingReplies::kProjectLists))
            if (request.find("status") && *request.find("status") == status)
                pages.push_back(entryOf(request, "pageNo"));
        return pages;
    }
    // The cell of a row as the list's table shows it now; a list and its
    // table are made when its heading is first tapped.
    template <typename Cell>
    Cell& cell(const std::shared_ptr<ProjectSideListVC>& list, long row)
    {
        const std::string lookedFor = "a " + fnd::typeName<Cell>() + " at row " + std::to_string(row);
        const std::string unopened = lookedFor + ": its list was never shown";
        ui::TableView& table = found(found(list.get(), unopened).tableView.get(), unopened);
        driver().window()->layoutIfNeeded();
        return found(dynamic_cast<Cell*>(table.cellForRowAtIndexPath({0, row})), lookedFor);
    }
    // The entries of every meeting change sent so far, oldest first.
    std::vector<DecodedRequest> updates() { return sent(meetingReplies::kUpdate); }

    std::shared_ptr<FAconference> screen;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::TabBarController> tabs;
};
