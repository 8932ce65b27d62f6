#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include "Core/RequestGate.h"
#include "Foundation/Date.h"
#include "UI/ViewController.h"

class CustomButton;
class CustomLabel;
namespace ui {
class Button;
class Label;
class View;
} // namespace ui

// The second and last step of arranging a meeting, "安排会议": the kind
// ("面聊" or "电话会"), the time (changed in chageTimeVc) and the place
// (changed in changeAddressVC); "提交" saves the meeting, one save at a time,
// and after "安排会议成功" returns to the project's details.
class makeSureConferenceVC : public ui::ViewController {
public:
    static std::shared_ptr<makeSureConferenceVC> create();

    // Handed over by the first step before the push.
    std::string projectId;
    std::string projectName;
    std::string projectUid;
    std::string address;
    std::string city;
    std::optional<std::string> cityId; // the chosen day's; nothing is saved without it
    std::optional<size_t> index;       // the chosen day's entry among the offered days
    std::string time;                  // "2016-4-9 09:30", sent as "meetingTimeStr"
    std::string selectTime;            // "09:30"
    fnd::Date date;

    // 1 face-to-face, 2 telephone.
    int32_t num = 1;

    std::shared_ptr<CustomButton> leftview;
    std::shared_ptr<CustomButton> rightview;
    std::shared_ptr<CustomLabel> timelable;
    std::shared_ptr<ui::Button> bottomaction;
    std::shared_ptr<ui::Label> addresslable;

protected:
    makeSureConferenceVC() = default;
    void viewDidLoad() override;

private:
    void buildKindButtons(double width);
    std::shared_ptr<ui::Button> buildRow(double y, const char* icon);
    void showKind(CustomButton& button, bool chosen);
    void changetpye(CustomButton& sender);
    void chnageTime(ui::Button& sender);
    void changeAddress(ui::Button& sender);
    void completeaction(ui::Button& sender);

    std::shared_ptr<ui::Button> m_submit;
    RequestGate m_saving;
};
