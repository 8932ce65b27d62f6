#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "Core/LimitedTextEntry.h"
#include "Core/RequestGate.h"
#include "Core/replyBlock.h"
#include "UI/TextView.h"
#include "UI/ViewController.h"

class CustomButton;

// A small editor of up to 50 characters (counted in UTF-16 units, never cut
// inside a character), in one of two modes fixed when its view loads:
//   address  ("具体地址") when `address` is set (an empty text counts): "确认"
//            hands a non-empty text to `block` and closes;
//   feedback ("反馈") otherwise: a remark and the choice 6 "保持跟进" or
//            7 "不跟进"; "确认" hands both to `pjblock` with the completion of
//            the request that sends them. The editor closes with "反馈成功"
//            after a successful reply and keeps its text after a failure; one
//            feedback is in flight at a time.
class changeAddressVC : public ui::ViewController, public ui::TextViewDelegate {
public:
    static constexpr int32_t kKeepsFollowing = 6;
    static constexpr int32_t kStopsFollowing = 7;

    using AddressBlock = std::function<void(const std::string& text)>;
    using FeedbackBlock = std::function<void(const std::string& remark, int32_t choice, replyBlock completion)>;

    static std::shared_ptr<changeAddressVC> create();

    // Set before the push: `address` and `block`, or `pjblock` alone.
    std::optional<std::string> address;
    AddressBlock block;
    FeedbackBlock pjblock;

    // The text view and the counter "%ld/50".
    LimitedTextEntry entry;
    // 1 in the address mode; the choice in the feedback mode.
    int32_t number = 1;
    std::shared_ptr<CustomButton> c1;
    std::shared_ptr<CustomButton> c2;

    // ui::TextViewDelegate
    void textViewDidChange(ui::TextView& textView) override;

    // A touch outside the text view closes the keyboard.
    void touchesEnded(const ui::Touch& touch) override;

protected:
    changeAddressVC() = default;
    void viewDidLoad() override;

private:
    bool isFeedback() const { return !address.has_value(); }
    void buildChoicePanel(double width);
    void choosetop(CustomButton& sender);
    void complete();
    void close();

    RequestGate m_sending;
};
