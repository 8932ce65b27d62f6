#include "Core/registerVC.h"

#include "Core/CharacterLimit.h"
#include "Core/ReplyConvention.h"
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

constexpr long kFieldLimit = 11;
constexpr int32_t kRegistrationCode = 2;
constexpr const char* kGetCodeText = "获取验证码";

} // namespace

std::shared_ptr<registerVC> registerVC::create()
{
    return std::shared_ptr<registerVC>(new registerVC());
}

void registerVC::loadView()
{
    ViewController::loadView();
    auto file = ui::InterfaceFile::named("Core", "registerVC");
    if (!file)
        return;
    auto binder = file->binder(
        file->instantiate(*view(), {{"nextAction:", ui::InterfaceFile::action(this, &registerVC::nextAction)}}));
    binder.bind("phoneNumbertextfield", phoneNumbertextfield);
    binder.bind("passWordtextField", passWordtextField);
    binder.bind("nextaction", nextaction);
    binder.bind("yanzhengma", yanzhengma);
    binder.bind("center", center);
}

void registerVC::viewDidLoad()
{
    if (fnd::doubleValue(fnd::Device::systemVersion()) >= 7)
        setEdgesForExtendedLayout(ui::RectEdgeNone);
    styleSignInFlowBar(navigationController());
    setTitle("注册");
    if (auto line = center.lock())
        line->setBackgroundColor(kLineGrey);
    navigationItem().setBackBarButtonItem(ui::BarButtonItem::create(""));

    std::weak_ptr<ui::TextFieldDelegate> delegate = fnd::weakRef(this);
    if (auto field = phoneNumbertextfield.lock()) {
        field->setKeyboardType(ui::KeyboardType::NumberPad);
        field->setTextColor(kTextDark);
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
        button->setBackgroundColor(gfx::kThemeRed);
        button->setCornerRadius(3);
        button->setClipsToBounds(true);
    }
    if (auto button = yanzhengma.lock()) {
        button->setBackgroundColor(gfx::Color::white());
        button->setTitleColor(gfx::kThemeRed);
        button->addTarget(fnd::weakRef(this), &registerVC::versionaction);
    }
}


void registerVC::viewWillAppear(bool)
{
    timeSingleton& countdown = timeSingleton::shareTime();
    // In the wait's last second "0" has already been reported and no report
    // follows: taking the countdown over then would leave the button disabled.
    if (!countdown.isRunning() || countdown.number == 0)
        return;
    if (auto button = yanzhengma.lock()) {
        button->setTitle("");
        button->addSubview(timelable());
        button->setEnabled(false);
    }
    countdown.setDelegate(fnd::weakRef(this));
}

std::shared_ptr<ui::Label> registerVC::timelable()
{
    if (m_timelable)
        return m_timelable;
    auto button = yanzhengma.lock();
    m_timelable = ui::Label::create(button ? button->bounds() : gfx::Rect{});
    m_timelable->setCornerRadius(10);
    m_timelable->setClipsToBounds(true);
    m_timelable->setFont(gfx::Font::system(12));
    m_timelable->setTextAlignment(gfx::TextAlignment::Center);
    m_timelable->setBackgroundColor(gfx::Color::white());
    m_timelable->setTextColor(gfx::kThemeRed);
    return m_timelable;
}

void registerVC::versionaction(ui::Button& sender)
{
    auto phone = phoneNumbertextfield.lock();
    std::weak_ptr<ui::View> weakSender = sender.shared_from_this();
    ZVUser::getAuthcodeWithPhineNumber(phone ? phone->text() : "", kRegistrationCode,
                                       [self = fnd::strongRef(this), weakSender](const fnd::Value& reply) {
        auto button = self->yanzhengma.lock();
        if (!replySucceeded(reply)) {
            showFailureAlert(*self, reply);
            self->timelable()->removeFromSuperview();
            if (button)
                button->setEnabled(true);
            return;
        }
        if (button)
            button->addSubview(self->timelable());
        timeSingleton& countdown = timeSingleton::shareTime();
        countdown.setDelegate(self);
        countdown.startTime();
        self->timelable()->setText("60s后重新获取");
        if (auto sent = std::dynamic_pointer_cast<ui::Control>(weakSender.lock()))
            sent->setEnabled(false);
    });
}

void registerVC::getTime(const std::string& time)
{
    timelable()->setText(time + "s后重新获取");
    if (time != "0")
        return;
    timelable()->removeFromSuperview();
    if (auto button = yanzhengma.lock()) {
        button->setEnabled(true);
        button->setTitle(kGetCodeText);
    }
}

void registerVC::nextAction(ui::Button&)
{
    std::shared_ptr<void> token = m_checkingCode.begin();
    if (!token)
        return;
    auto phone = phoneNumbertextfield.lock();
    auto code = passWordtextField.lock();
    // The code goes as typed: read as a number, "0123" would be checked as 123.
    ZVUser::checkAuthcodeWithPhoneNumber(phone ? phone->text() : "", code ? code->text() : "", kRegistrationCode,
                                         [self = fnd::strongRef(this), token](const fnd::Value& reply) mutable {
        token.reset();
        if (!replySucceeded(reply)) {
            showFailureAlert(*self, reply);
            return;
        }
        ui::NavigationController* navigation = self->navigationController();
        if (!navigation)
            return;
        auto form = personDetailVC::create();
        auto field = self->phoneNumbertextfield.lock();
        form->setPhone(field ? field->text() : "");
        navigation->push(form, true);
    });
}

bool registerVC::shouldChangeCharactersInRange(ui::TextField& textField, ui::TextRange range,
                                               const std::string& replacement)
{
    return editFitsCharacterLimit(textField.text(), range, replacement, kFieldLimit);
}

void registerVC::textFieldDidBeginEditing(ui::TextField& textField)
{
    auto phone = phoneNumbertextfield.lock();
    auto code = passWordtextField.lock();
    ui::TextField* other = phone.get() == &textField ? code.get() : phone.get();
    textField.setBorderColor(kEditingOrange);
    if (other)
        other->setBorderColor(kLineGrey);
}

bool registerVC::textFieldShouldReturn(ui::TextField& textField)
{
    auto phone = phoneNumbertextfield.lock();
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
    view()->endEditing(true);
}
