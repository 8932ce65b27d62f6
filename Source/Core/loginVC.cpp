#include "Core/loginVC.h"

#include <set>
#include "Chat/Client.h"
#include "Core/AppDelegate.h"
#include "Core/CharacterLimit.h"
#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/FAtabbarVC.h"
#include "Core/IVtabbarVC.h"
#include "Core/ReplyConvention.h"
#include "Core/SignInFlowLook.h"
#include "Core/ZVUser.h"
#include "Core/failVC.h"
#include "Core/helperTool.h"
#include "Core/personDetail.h"
#include "Core/personLog.h"
#include "Core/registerVC.h"
#include "Core/reviewSecondVC.h"
#include "Foundation/Log.h"
#include "Foundation/Memory.h"
#include "Foundation/Timer.h"
#include "Foundation/UserDefaults.h"
#include "Services/Analytics.h"
#include "Services/PushClient.h"
#include "UI/BarButtonItem.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/InterfaceFile.h"
#include "UI/Keyboard.h"
#include "UI/Label.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/Window.h"

namespace {

constexpr long kFieldLimit = 11;
constexpr int kCountdownStart = 59;
constexpr const char* kCountingText = "60s后重新获取";
constexpr const char* kGetCodeText = "获取验证码";
constexpr int32_t kSignInCode = 1;

// The seconds the countdown label shows next, shared by every sign-in screen
// of the process.
int countdownCounter = kCountdownStart;

// The customer-service account as the user defaults keep it: an object, its
// null entries left out; anything else removes the entry.
void storeServiceAccount(const fnd::Value& account)
{
    if (!fnd::isObject(account)) {
        fnd::UserDefaults::standard().removeObjectForKey("huanxinVO");
        return;
    }
    fnd::Value kept = fnd::Value::object();
    for (const auto& [key, value] : account.items())
        if (!value.is_null())
            kept[key] = value;
    fnd::UserDefaults::standard().setObject(kept, "huanxinVO");
}

} // namespace

std::shared_ptr<loginVC> loginVC::create()
{
    return std::shared_ptr<loginVC>(new loginVC());
}

loginVC::~loginVC()
{
    // The timer holds the screen only weakly, so a screen let go mid-countdown
    // must not leave the shared counter where it stopped.
    if (m_timer) {
        m_timer->invalidate();
        countdownCounter = kCountdownStart;
    }
}

void loginVC::loadView()
{
    ViewController::loadView();
    auto file = ui::InterfaceFile::named("Core", "loginVC");
    if (!file)
        return;
    auto binder = file->binder(
        file->instantiate(*view(), {{"loginAction:", ui::InterfaceFile::action(this, &loginVC::loginAction)}}));
    binder.bind("centerview", centerview);
    binder.bind("phoneNumber", phoneNumber);
    binder.bind("passWord", passWord);
    binder.bind("centerlable", centerlable);
    binder.bind("yanzhengm", yanzhengm);
    binder.bind("logaction", logaction);
    binder.bind("headicon", headicon);
}

void loginVC::viewDidLoad()
{
    if (ui::NavigationController* navigation = navigationController())
        navigation->navigationBar().setTranslucent(false);
    if (auto icon = headicon.lock()) {
        icon->setCornerRadius(icon->frame().width() / 2);
        icon->setClipsToBounds(true);
    }
    std::weak_ptr<ui::TextFieldDelegate> delegate = fnd::weakRef(this);
    if (auto field = phoneNumber.lock()) {
        field->setTextAlignment(gfx::TextAlignment::Left);
        field->setDelegate(delegate);
        field->setKeyboardType(ui::KeyboardType::NumberPad);
    }
    if (auto field = passWord.lock()) {
        field->setTextAlignment(gfx::TextAlignment::Left);
        field->setDelegate(delegate);
        field->setKeyboardType(ui::KeyboardType::NumberPad);
        field->setClearButtonMode(ui::ClearButtonMode::WhileEditing);
    }

    std::weak_ptr<loginVC> weakSelf = fnd::weakRef(this);
    fnd::NotificationCenter& center = fnd::NotificationCenter::defaultCenter();
    m_keyboardShows = center.addObserver(ui::kKeyboardWillShowNotification, nullptr,
                                         [weakSelf](const fnd::Notification& note) {
                                             if (auto self = weakSelf.lock())
                                                 self->keybordwillshow(note);
                                         });
    m_keyboardHides = center.addObserver(ui::kKeyboardWillHideNotification, nullptr,
                                         [weakSelf](const fnd::Notification& note) {
                                             if (auto self = weakSelf.lock())
                                                 self->keybordwillhide(note);
                                         });

    if (auto button = logaction.lock()) {
        button->setBackgroundColor(gfx::kThemeRed);
        button->setCornerRadius(3);
        button->setClipsToBounds(true);
    }
    view()->setBackgroundColor(kPageGrey);
    if (auto line = centerlable.lock())
        line->setBackgroundColor(kLineGrey);
    addregister();
    if (auto button = yanzhengm.lock()) {
        button->setBackgroundColor(gfx::Color::white());
        button->setTitleColor(gfx::kThemeRed);
        button->addTarget(weakSelf, &loginVC::versionaction);
    }
}

void loginVC::viewWillAppear(bool)
{
    if (ui::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
}

void loginVC::addregister()
{
    gfx::Rect screen = ui::Screen::main().bounds();
    double w = screen.width();
    double h = screen.height();

    auto question = CustomLabel::create({w / 2 - 90, h - 60, 90, 20});
    question->setTextAlignment(gfx::TextAlignment::Right);
    question->setText("没有账号?");
    question->setTextColorWithR(102, 102, 102, 1);
    question->setTextFont(14);
    view()->addSubview(question);

    auto signUp = CustomButton::create(ui::ButtonType::Custom, {w / 2, h - 60, 70, 20});
    signUp->setTextFont(14);
    signUp->setTitle("立即注册");
    signUp->setTextColorWithR(233, 79, 63, 1);
    std::weak_ptr<loginVC> weakSelf = fnd::weakRef(this);
    signUp->addAction([weakSelf](ui::Button&) {
        if (auto self = weakSelf.lock())
            self->registerMathod();
    });
    view()->addSubview(signUp);
}

void loginVC::registerMathod()
{
    ui::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    navigationItem().setBackBarButtonItem(ui::BarButtonItem::create(""));
    navigation->push(registerVC::create(), true);
    navigation->setNavigationBarHidden(false, false);
}

bool loginVC::shouldChangeCharactersInRange(ui::TextField& textField, ui::TextRange range,
                                            const std::string& replacement)
{
    return editFitsCharacterLimit(textField.text(), range, replacement, kFieldLimit);
}

bool loginVC::textFieldShouldReturn(ui::TextField& textField)
{
    auto phone = phoneNumber.lock();
    if (phone.get() == &textField) {
        if (auto code = passWord.lock())
            code->becomeFirstResponder();
    } else {
        textField.resignFirstResponder();
    }
    return true;
}

void loginVC::touchesEnded(const ui::Touch&)
{
    view()->endEditing(true);
}

void loginVC::keybordwillshow(const fnd::Notification& notification)
{
    auto panel = centerview.lock();
    if (!panel)
        return;
    double k = ui::Keyboard::endFrame(notification.userInfo).height();
    double S = ui::Screen::main().bounds().height();
    double h = panel->frame().height();
    double y = panel->frame().y();
    // Only when the keyboard would cover the panel's bottom: then that bottom sits on the keyboard.
    if (k > S - h - y) {
        double lift = k + h + y - S;
        ui::View::animate(0.1, [panel, lift] { panel->setTransform(gfx::Transform::translation(0, -lift)); });
    }
}

void loginVC::keybordwillhide(const fnd::Notification&)
{
    if (auto panel = centerview.lock())
        panel->setTransform(gfx::Transform::identity());
}

std::shared_ptr<ui::Label> loginVC::timelable()
{
    if (m_timelable)
        return m_timelable;
    auto button = yanzhengm.lock();
    m_timelable = ui::Label::create(button ? button->bounds() : gfx::Rect{});
    m_timelable->setCornerRadius(10);
    m_timelable->setClipsToBounds(true);
    m_timelable->setTextAlignment(gfx::TextAlignment::Center);
    m_timelable->setBackgroundColor(gfx::Color::white());
    m_timelable->setFont(gfx::Font::system(12));
    m_timelable->setTextColor(gfx::kThemeRed);
    m_timelable->setText(kCountingText);
    return m_timelable;
}

void loginVC::versionaction(ui::Button& sender)
{
    auto phone = phoneNumber.lock();
    if (!phone || phone->text().empty()) {
        helperTool::showMessage("手机号不能为空");
        return;
    }
    std::weak_ptr<ui::View> weakSender = sender.shared_from_this();
    auto completion = [self = fnd::strongRef(this), weakSender](const fnd::Value& reply) {
        if (!replySucceeded(reply)) {
            showFailureAlert(*self, reply);
            return;
        }
        // Two quick requests both succeed: the later one starts the wait
        // afresh on the one timer instead of adding a second.
        if (self->m_timer)
            self->m_timer->invalidate();
        countdownCounter = kCountdownStart;
        auto label = self->timelable();
        label->setText(kCountingText);
        if (auto button = self->yanzhengm.lock())
            button->addSubview(label);
        std::weak_ptr<loginVC> weakSelf = self;
        self->m_timer = fnd::Timer::schedule(1, true, [weakSelf](fnd::Timer& timer) {
            if (auto screen = weakSelf.lock())
                screen->timerAction(timer);
        });
        if (auto button = std::dynamic_pointer_cast<ui::Control>(weakSender.lock()))
            button->setEnabled(false);
    };
    ZVUser::getAuthcodeWithPhineNumber(phone->text(), kSignInCode, completion);
}

void loginVC::timerAction(fnd::Timer&)
{
    if (countdownCounter > 0) {
        timelable()->setText(fnd::format("%ds后重新获取", countdownCounter));
        --countdownCounter;
        return;
    }
    stopCountdown();
}

void loginVC::stopCountdown()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    countdownCounter = kCountdownStart;
    if (m_timelable)
        m_timelable->removeFromSuperview();
    if (auto button = yanzhengm.lock())
        button->setEnabled(true);
}

void loginVC::timeZone()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    timelable()->setText(kGetCodeText);
    countdownCounter = kCountdownStart;
    if (auto button = yanzhengm.lock())
        button->setEnabled(true);
}

void loginVC::loginAction(ui::Button&)
{
    std::shared_ptr<void> token = m_signingIn.begin();
    if (!token)
        return;
    auto phone = phoneNumber.lock();
    auto code = passWord.lock();
    ZVUser::loginWithPhoneNumber(phone ? phone->text() : "", code ? code->text() : "",
                                 [self = fnd::strongRef(this), token](const fnd::Value& reply) mutable {
                                     token.reset();
                                     self->applyLoginReply(reply);
                                 });
}

void loginVC::applyLoginReply(const fnd::Value& reply)
{
    if (!replySucceeded(reply)) {
        showFailureAlert(*this, reply);
        return;
    }
    const fnd::Value& user = fnd::at(reply, "data", "user");
    long checkStatus = fnd::intValue(fnd::at(user, "checkStatus"));
    if (checkStatus == 1 || checkStatus == 3) {
        auto model = std::make_shared<personDetail>();
        model->setValuesForKeysWithDictionary(user);
        if (checkStatus == 1) {
            auto screen = reviewSecondVC::create();
            screen->setPdModel(model);
            openApplicationScreen(screen);
        } else {
            auto screen = failVC::create();
            screen->setPdModel(model);
            openApplicationScreen(screen);
        }
        return;
    }
    if (checkStatus != 2)
        return;

    personLog person;
    person.setValuesForKeysWithDictionary(user);
    // A role the application has no tab bar for is no usable sign-in: keep
    // nobody stored rather than a user who would land on the wrong side.
    if (person.roleId != 1 && person.roleId != 2 && person.roleId != 3) {
        fnd::log("sign-in: approved user with unknown roleId " + std::to_string(person.roleId));
        showFailureAlert(*this, reply);
        return;
    }
    signInApproved(person, user);
}

void loginVC::openApplicationScreen(const std::shared_ptr<ui::ViewController>& screen)
{
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->push(screen, false);
        navigation->setNavigationBarHidden(false, false);
    }
    timeZone();
}

void loginVC::signInApproved(const personLog& person, const fnd::Value& user)
{
    ZVUser::storePersonDetail(person);

    svc::PushClient& push = svc::PushClient::shared();
    push.setTags({fnd::format("t_%d", person.roleId)});
    push.setAlias("a_" + person.uid);

    chat::Client& chatClient = chat::Client::shared();
    if (!chatClient.isAutoLogin()) {
        // Automatic log-in goes on once a log-in worked; after a failure the
        // next sign-in must try again.
        chat::Result failure = chatClient.login(fnd::displayText(fnd::at(user, "huanxinId")),
                                                fnd::displayText(fnd::at(user, "huanxinPass")));
        if (failure)
            fnd::log("sign-in: messaging log-in failed: " + failure->description);
        else
            chatClient.setIsAutoLogin(true);
    }

    if (AppDelegate* application = AppDelegate::current(); application && application->window) {
        if (person.roleId == 2)
            application->window->setRootViewController(FAtabbarVC::create());
        else
            application->window->setRootViewController(IVtabbarVC::create());
    }

    // Kept whatever "retCode" says.
    ZVUser::getProjectDictWithBlock(
        [](const fnd::Value& reply) { storeServiceAccount(fnd::at(reply, "data", "huanxinVO")); });
    stopCountdown();

    svc::Analytics::shared().profileSignIn(person.account);
    svc::Analytics::shared().event("login");
}
