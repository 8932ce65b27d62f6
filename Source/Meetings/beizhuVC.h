#pragma once
#include <functional>
#include <memory>
#include <string>
#include "Core/LimitedTextEntry.h"
#include "Core/RequestGate.h"
#include "UI/TextView.h"
#include "UI/ViewController.h"

// "备注": the project side's remark of up to 50 characters (counted in UTF-16
// units, never cut inside a character) on an ended meeting, always starting
// empty. "确认" sends it as the meeting change "6" and waits: after a
// successful reply `block` gets the remark and the editor closes; a failure
// shows "提示" with the reply's "msg" and the editor keeps the text. One
// remark is in flight at a time; the back arrow sends nothing.
class beizhuVC : public ui::ViewController, public ui::TextViewDelegate {
public:
    using Block = std::function<void(const std::string& remark)>;

    static std::shared_ptr<beizhuVC> create();

    // Set before the push.
    Block block;
    std::string meetigID;

    // The text view and the counter "%ld/50".
    LimitedTextEntry entry;

    // ui::TextViewDelegate
    void textViewDidChange(ui::TextView& textView) override;
    // A touch outside the text view closes the keyboard.
    void touchesEnded(const ui::Touch& touch) override;

protected:
    beizhuVC() = default;
    void viewDidLoad() override;

private:
    void complete();

    RequestGate m_sending;
};
