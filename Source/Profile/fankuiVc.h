#pragma once
#include <functional>
#include <memory>
#include <string>
#include "Core/LimitedTextEntry.h"
#include "Core/RequestGate.h"
#include "UI/TextView.h"
#include "UI/ViewController.h"

// "意见反馈": one text of at most 50 units with its counter, sent with "提交".
// Both personal centres push it; it returns to them with their bars.
class fankuiVc : public ui::ViewController, public ui::TextViewDelegate {
public:
    static std::shared_ptr<fankuiVc> create();

    // Called after the server accepted the feedback, before the screen leaves.
    std::function<void()> block;
    void setBlock(std::function<void()> completion) { block = std::move(completion); }

    // "提交": sends the text as typed; an empty text is refused with an alert.
    // A second tap while the first is in flight sends nothing.
    void complete();
    // The back item: leaves without sending.
    void back();

    // ui::TextViewDelegate
    // A paste of 51 units or more is refused whole; anything shorter is taken
    // and cut after the change.
    bool shouldChangeTextInRange(ui::TextView& textView, ui::TextRange range, const std::string& text) override;
    void textViewDidChange(ui::TextView& textView) override;

    // The text view and the counter "%ld/50".
    LimitedTextEntry entry;

protected:
    fankuiVc() = default;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    RequestGate m_sending;
};
