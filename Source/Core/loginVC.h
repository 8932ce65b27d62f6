#pragma once
#include <memory>
#include <string>
#include "Core/CodeCountdown.h"
#include "Core/RequestGate.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/Value.h"
#include "UI/TextField.h"
#include "UI/ViewController.h"

class personLog;
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The signed-out user's screen: phone number, SMS code with its 60-second
// countdown, sign-in, and "立即注册" to registration. It must sit on a
// navigation controller (registration and the two application screens are
// pushed onto it). Its fixed controls come from its interface file; the view
// tree owns them, the screen holds them weakly.
//
// The code button counts down on a CodeCountdown of the screen's own scope:
// a successful code reply starts it, timeZone() hands it over when an
// application screen opens, and an approved sign-in stops it.
class loginVC : public ui::ViewController, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<loginVC> create();

    // Signs in with the two fields' texts as they are. A tap while the
    // previous sign-in is still in flight sends nothing.
    void loginAction(ui::Button& sender);
    // Asks for a sign-in code (the get-code button) and starts the countdown.
    void versionaction(ui::Button& sender);
    // Stops the countdown when an application screen takes over.
    void timeZone();
    void registerMathod();
    // The countdown label laid over the get-code button, made on first use.
    std::shared_ptr<ui::Label> timelable();

    // ui::TextFieldDelegate
    bool shouldChangeCharactersInRange(ui::TextField& textField, ui::TextRange range,
                                       const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

    // ui::Responder: a touch no control took ends editing.
    void touchesEnded(const ui::Touch& touch) override;

    // Outlets of the interface file.
    std::weak_ptr<ui::View> centerview;
    std::weak_ptr<ui::TextField> phoneNumber;
    std::weak_ptr<ui::TextField> passWord;
    std::weak_ptr<ui::Label> centerlable;
    std::weak_ptr<ui::Button> yanzhengm;
    std::weak_ptr<ui::Button> logaction;
    std::weak_ptr<ui::ImageView> headicon;

protected:
    loginVC() = default;
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void addregister();
    void keybordwillshow(const fnd::Notification& notification);
    void keybordwillhide(const fnd::Notification& notification);

    // A successful sign-in reply.
    void applyLoginReply(const fnd::Value& reply);
    void openApplicationScreen(const std::shared_ptr<ui::ViewController>& screen);
    // `user` is the reply's "data"."user"; the messaging account is read from it.
    void signInApproved(const personLog& person, const fnd::Value& user);
    // A successful reply that signs nobody in: the screen's refusal, the
    // countdown stopped, nobody stored. `reason` goes to the log.
    void refuseSignIn(const std::string& reason);
    CodeCountdown& countdown();

    std::unique_ptr<CodeCountdown> m_countdown;
    fnd::ObserverToken m_keyboardShows;
    fnd::ObserverToken m_keyboardHides;
    RequestGate m_signingIn;
};
