#pragma once
#include <memory>
#include <optional>
#include <string>

class MapLookup;
class meetingLIstMd;
namespace ui {
class ViewController;
}

// A meeting place on the map, for the row actions of a list screen: the
// address is looked up and the navigation page (mpweb) pushed onto the
// screen's navigation stack, or "地址不正确" is shown. One lookup at a time:
// taps while one is on its way do nothing. A meeting without an address does
// nothing.
class MeetingPlace {
public:
    // `lookup` defaults to the map service's geocoder over HTTP.
    explicit MeetingPlace(std::shared_ptr<MapLookup> lookup = nullptr);

    void show(ui::ViewController& screen, const meetingLIstMd& meeting);
    bool isLooking() const { return *m_looking; }

private:
    std::shared_ptr<MapLookup> m_lookup;
    std::shared_ptr<bool> m_looking = std::make_shared<bool>(false);
};

// Asks "提示" / the number / "取消" / "呼叫", and "呼叫" opens "tel://" with the
// number escaped. A missing number, or one without a digit, does nothing.
void askToCall(ui::ViewController& screen, const std::optional<std::string>& number);
