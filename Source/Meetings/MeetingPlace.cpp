/*
 * Looks up a meeting's address and pushes the map page, and asks before dialling a phone number. A
 * shared flag allows one lookup at a time and outlives this object, because the lookup's callback
 * holds it.
 */
#include "Meetings/MeetingPlace.h"

#include <algorithm>
#include "Core/helperTool.h"
#include "Foundation/Memory.h"
#include "Meetings/MapLookup.h"
#include "Meetings/meetingLIstMd.h"
#include "Meetings/mpweb.h"
#include "UI/AlertController.h"
#include "UI/Application.h"
#include "UI/NavigationController.h"

MeetingPlace::MeetingPlace(std::shared_ptr<MapLookup> lookup)
    : m_lookup(lookup ? std::move(lookup) : std::make_shared<HttpMapLookup>())
{
}

void MeetingPlace::show(ui::ViewController& screen, const meetingLIstMd& meeting)
{
    // A missing address, an empty address, or a lookup already on its way each return before the
    // flag is set.
    if (!meeting.address || meeting.address->empty() || *m_looking)
        return;
    *m_looking = true;
    const std::string address = *meeting.address;
    // The callback captures the shared flag rather than this, and holds the screen strongly until
    // the reply arrives. The address is copied because the meeting may change before the reply.
    m_lookup->locate(address, [looking = m_looking, self = fnd::strongRef(&screen),
                               address](const std::optional<std::string>& coordinate) {
        *looking = false;
        if (!coordinate) {
            helperTool::showMessage("地址不正确");
            return;
        }
        ui::NavigationController* navigation = self->navigationController();
        if (!navigation)
            return;
        auto page = mpweb::create();
        page->url = navigationAddress(*coordinate, address);
        page->dizhi = address;
        navigation->push(page, true);
    });
}

void askToCall(ui::ViewController& screen, const std::optional<std::string>& number)
{
    // A number such as "--" with no digit is ignored, and no alert is shown.
    if (!number || std::none_of(number->begin(), number->end(), [](char c) { return c >= '0' && c <= '9'; }))
        return;
    auto alert = ui::AlertController::create("提示", *number);
    alert->addAction({"取消", ui::AlertActionStyle::Default, {}});
    alert->addAction({"呼叫", ui::AlertActionStyle::Default, [address = "tel://" + escapedQueryValue(*number)](
                                                                  const ui::AlertAction&) {
                          ui::Application::shared().openURL(address);
                      }});
    screen.present(alert, true);
}
