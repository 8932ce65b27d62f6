#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "Core/LimitedTextEntry.h"
#include "UI/TextView.h"
#include "UI/ViewController.h"

// The editor personal information pushes for the organization ("机构") or the
// introduction ("个人简介"): at most 50 units with a counter, handed back on
// "确认". Exactly one of origation and usrinfo is set before the push; the
// standard back button leaves without handing anything back.
class perInfoChange : public ui::ViewController, public ui::TextViewDelegate {
public:
    static std::shared_ptr<perInfoChange> create();

    // Called with the text on "确认"; holds its screen weakly.
    std::function<void(const std::string& text)> block;
    void setBlock(std::function<void(const std::string&)> completion) { block = std::move(completion); }

    // The organization to edit; set, even to the empty text, it makes this the organization editor.
    std::optional<std::string> origation;
    void setOrigation(const std::string& text) { origation = text; }
    // The introduction to edit, or "说点什么吧" for none.
    std::optional<std::string> usrinfo;
    void setUsrinfo(const std::string& text) { usrinfo = text; }

    // "确认": an empty text shows "请输入个人简介内容" and stays.
    void complete();

    // ui::TextViewDelegate
    void textViewDidChange(ui::TextView& textView) override;

    // ui::Responder: a touch outside the text ends editing.
    void touchesEnded(const ui::Touch& touch) override;

    LimitedTextEntry entry;

protected:
    perInfoChange() = default;
    void viewDidLoad() override;
};
