#pragma once
#include <memory>
#include <string>
#include "Core/CodeCountdown.h"
#include "Core/RequestGate.h"
#include "Core/timeSingleton.h"
#include "UI/TextField.h"
#include "UI/ViewController.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// "注册", the first step of an investor's registration: phone number, a
// registration SMS code and its check, which opens the verification form with
// the phone number. The code button's wait is the shared timeSingleton
// countdown, so a registration screen shown while it runs takes it over.
// Pushed by the sign-in screen; its fixed controls come from its interface
// file, owned by the view tree and held weakly here.
class registerVC : public ui::ViewController, public ui::TextFieldDelegate, public timesingleDelegate {
public:
    static std::shared_ptr<registerVC> create();

    // Asks for a registration code (the get-code button) and starts the shared countdown.
    void versionaction(ui::Button& sender);
    // Checks the code; on success opens the verification form. A tap while
    // the previous check is still in flight sends nothing.
    void nextAction(ui::Button& sender);
    // The countdown label laid over the get-code button, made on first use.
    std::shared_ptr<ui::Label> timelable();

    // timesingleDelegate
    void getTime(const std::string& time) override;

    // ui::TextFieldDelegate
    bool shouldChangeCharactersInRange(ui::TextField& textField, ui::TextRange range,
                                       const std::string& replacement) override;
    void textFieldDidBeginEditing(ui::TextField& textField) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

    // ui::Responder: a touch no control took ends editing.
    void touchesEnded(const ui::Touch& touch) override;

    // Outlets of the interface file.
    std::weak_ptr<ui::TextField> phoneNumbertextfield;
    std::weak_ptr<ui::TextField> passWordtextField;
    std::weak_ptr<ui::Button> nextaction;
    std::weak_ptr<ui::Button> yanzhengma;
    std::weak_ptr<ui::Label> center;

protected:
    registerVC() = default;
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    CodeCountdown& countdown();
    void openVerificationForm(const std::string& phone);

    std::unique_ptr<CodeCountdown> m_countdown;
    RequestGate m_checkingCode;
};
