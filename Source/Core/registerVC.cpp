/*
 * Drives the first step of registration: a phone number, a code sent to it by SMS, and a check of
 * that code. loadView builds the controls from the interface file, binds the weak outlets by name
 * and routes "nextAction:" to nextAction. viewDidLoad styles the controls and makes this screen
 * the delegate of both text fields. The get-code button calls versionaction, which requests a code
 * and starts the lazily made CodeCountdown on success or stops it on failure. nextAction checks
 * the code behind the m_checkingCode gate and, on success, pushes the verification form with the
 * number that was checked.
 */
#include "Core/registerVC.h"

#include "Core/CharacterLimit.h"
#include "Core/HouseLook.h"
#include "Core/ScreenRequest.h"
#include "Core/SignInFlowLook.h"
#include "Core/ZVUser.h"
#include "Core/personDetailVC.h"
#include "Foundation/Device.h"
#include "Foundation/Memory.h"
#include "Foundation/Value.h"
#include "UI/BarButtonItem.h"
#include "UI/Button.h"
#include "UI/InterfaceFile.h"
#include "UI/Label.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"

namespace {

// The most characters either field may hold; every edit of either field is checked against it.
constexpr long kFieldLimit = 11;
// The same value goes with both the code request and the code check, so both calls refer to the
// same kind of code.
constexpr int32_t kRegistrationCode = 2;

} // namespace

std::shared_ptr<registerVC> registerVC::create()
{
    // The constructor is protected, so std::make_shared cannot reach it, but a `new` inside a
    // member function can.
    return std::shared_ptr<registerVC>(new registerVC());
}

void registerVC::loadView()
{
    // The base loadView runs first, so view() exists for the file to instantiate into.
    ViewController::loadView();
    auto file = ui::InterfaceFile::named("Core", "registerVC");
    // Without the file, all outlets stay empty; every later use locks them and skips when the lock
    // fails.
    if (!file)
        return;
    auto binder = file->binder(
        file->instantiate(*view(), {{"nextAction:", ui::InterfaceFile::action(this, &registerVC::nextAction)}},
                          signInFlowColors()));
    binder.bind("phoneNumbertextfield", phoneNumbertextfield);
    binder.bind("passWordtextField", passWordtextField);
    binder.bind("nextaction", nextaction);
    binder.bind("yanzhengma", yanzhengma);
    binder.bind("center", center);
}

void registerVC::viewDidLoad()
{
    // The version is read as a number, so "7.1" gives 7.1 and passes the test.
    if (fnd::doubleValue(fnd::Device::systemVersion()) >= 7)
        setEdgesForExtendedLayout(ui::RectEdgeNone);
    styleSignInFlowBar(navigationController());
    setTitle("注册");
    if (auto line = center.lock())
        line->setBackgroundColor(HouseColors::line);
    // The back item that screens pushed above this one show, with an empty title.
    navigationItem().setBackBarButtonItem(ui::BarButtonItem::create(""));

    // One weak reference serves both fields, so neither field keeps the screen alive.
    std::weak_ptr<ui::TextFieldDelegate> delegate = fnd::weakRef(this);
    if (auto field = phoneNumbertextfield.lock()) {
        field->setKeyboardType(ui::KeyboardType::NumberPad);
        field->setTextColor(HouseColors::text);
        field->setDelegate(delegate);
        field->setClearButtonMode(ui::ClearButtonMode::WhileEditing);
    }
    if (auto field = passWordtextField.lock()) {
        field->setDelegate(delegate);
        field->setKeyboardType(ui::KeyboardType::NumberPad);
        field->setClearButtonMode(ui::ClearButtonMode::WhileEditing);
    }

    view()->setBackgroundColor(kPageGrey);
    if (auto button = nextaction.lock()) {
        button->setBackgroundColor(HouseColors::themeRed);
        button->setCornerRadius(3);
        button->setClipsToBounds(true);
    }
    if (auto button = yanzhengma.lock()) {
        button->setBackgroundColor(gfx::Color::white());
        button->setTitleColor(HouseColors::themeRed);
        // The get-code tap goes to versionaction, reached through a weak reference.
        button->addTarget(fnd::weakRef(this), &registerVC::versionaction);
    }
}


void registerVC::viewWillAppear(bool)
{
    // Run on every appearance rather than once at load, so the screen claims the countdown again
    // each time it returns to view.
    countdown().takeOver(fnd::weakRef(this));
}

CodeCountdown& registerVC::countdown()
{
    // Made on first use, so timelable, getTime and the request callbacks all reach the same
    // countdown, whichever of them runs first.
    if (!m_countdown)
        m_countdown = std::make_unique<CodeCountdown>(yanzhengma, CodeCountdown::Scope::Process);
    return *m_countdown;
}

std::shared_ptr<ui::Label> registerVC::timelable()
{
    return countdown().label();
}

void registerVC::versionaction(ui::Button&)
{
    auto phone = phoneNumbertextfield.lock();
    // A missing phone field sends an empty number. Failure stops the countdown, so the button does
    // not stay in its waiting state after a refused request.
    ZVUser::getAuthcodeWithPhineNumber(phone ? phone->text() : "", kRegistrationCode,
                                       ScreenRequest(*this)
                                           .onSuccess([this](const fnd::Value&) { countdown().start(fnd::weakRef(this)); })
                                           .onFailure([this](const fnd::Value&) { countdown().stop(); }));
}

void registerVC::getTime(const std::string& time)
{
    // Ticks of the shared timer arrive here and go straight to the countdown's display.
    countdown().show(time);
}

void registerVC::nextAction(ui::Button&)
{
    // The check below holds this gate, so a tap while the gate is closed returns before anything
    // is sent.
    if (!m_checkingCode.isOpen())
        return;
    auto field = phoneNumbertextfield.lock();
    auto code = passWordtextField.lock();
    // The form gets the number the code was checked for, whatever the field holds by the time the reply comes.
    std::string phone = field ? field->text() : "";
    // The code goes as typed: read as a number, "0123" would be checked as 123.
    ZVUser::checkAuthcodeWithPhoneNumber(phone, code ? code->text() : "", kRegistrationCode,
                                         ScreenRequest(*this).holding(m_checkingCode).onSuccess(
                                             [this, phone](const fnd::Value&) { openVerificationForm(phone); }));
}

void registerVC::openVerificationForm(const std::string& phone)
{
    // Without a navigation stack there is nowhere to push the form, so a successful check then
    // does nothing.
    ui::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto form = personDetailVC::create();
    // The number captured when the check was sent, not the field's current text.
    form->setPhone(phone);
    navigation->push(form, true);
}

bool registerVC::shouldChangeCharactersInRange(ui::TextField& textField, ui::TextRange range,
                                               const std::string& replacement)
{
    // Both fields share this delegate, so both get the same limit.
    return editFitsCharacterLimit(textField.text(), range, replacement, kFieldLimit);
}

void registerVC::textFieldDidBeginEditing(ui::TextField& textField)
{
    auto phone = phoneNumbertextfield.lock();
    auto code = passWordtextField.lock();
    // Any field other than the phone field counts as the code field. The other field gets the
    // plain line colour, so only the focused field shows the highlight.
    ui::TextField* other = phone.get() == &textField ? code.get() : phone.get();
    textField.setBorderColor(HouseColors::highlight);
    if (other)
        other->setBorderColor(HouseColors::line);
}

bool registerVC::textFieldShouldReturn(ui::TextField& textField)
{
    auto phone = phoneNumbertextfield.lock();
    // Return in the phone field moves focus to the code field; return in any other field closes
    // the keyboard.
    if (phone.get() == &textField) {
        if (auto code = passWordtextField.lock())
            code->becomeFirstResponder();
    } else {
        textField.resignFirstResponder();
    }
    return true;
}

void registerVC::touchesEnded(const ui::Touch&)
{
    // A tap outside the controls resigns whichever field is editing.
    view()->endEditing(true);
}
