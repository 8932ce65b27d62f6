/*
 * Runs the signed-out screen from its interface file to a signed-in user. loadView builds the
 * controls and fills the weak outlets. viewDidLoad styles them, makes the screen the delegate of
 * both fields, observes the keyboard and adds the registration link. A code reply starts the
 * countdown, which is made on first use. A sign-in goes through ScreenRequest holding m_signingIn,
 * and its successful reply reaches applyLoginReply: checkStatus 1 or 3 opens a review screen, 2
 * passes unusableUser and then signInApproved, and any other value is refused with a notice and
 * nothing stored.
 */
#include "Core/loginVC.h"

#include <algorithm>
#include <optional>
#include <set>
#include "Chat/Client.h"
#include "Core/AppDelegate.h"
#include "Core/CharacterLimit.h"
#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/ReplyConvention.h"
#include "Core/ScreenRequest.h"
#include "Core/ScreenSize.h"
#include "Core/ServiceAccountFetch.h"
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

namespace {

// Both fields share this cap, and every edit in either field is judged against it.
constexpr long kFieldLimit = 11;
// Passed unchanged as the second argument of each code request this screen sends.
constexpr int32_t kSignInCode = 1;
// A signed-in user the application cannot use: a review state other than
// under review, approved or refused (or no user at all), a role without a tab
// bar of its own, or no uid or account to name the user in later requests.
constexpr const char* kRefusedUserText = "账号类型有误，请联系客服";

// Longer than any uid or account a server gives: every later request carries
// both, so a megabyte there would make each request megabytes to encipher.
constexpr size_t kLongestIdentity = 256;

// Why an approved reply's user cannot be signed in, or nothing.
std::optional<std::string> unusableUser(const personLog& person)
{
    // The checks run in this order, and the first one that fails names the reason, so a user with
    // role 0 and no uid is logged as "unknown roleId 0".
    if (person.roleId != 1 && person.roleId != 2 && person.roleId != 3)
        return "unknown roleId " + std::to_string(person.roleId);
    if (person.uid.empty() || person.account.empty())
        return "no uid or account";
    // Example: a uid of 300 bytes with an account of 11 gives "a uid or account of 300 bytes",
    // since the larger of the two sizes is reported.
    if (person.uid.size() > kLongestIdentity || person.account.size() > kLongestIdentity)
        return "a uid or account of " + std::to_string(std::max(person.uid.size(), person.account.size())) + " bytes";
    return std::nullopt;
}

} // namespace

// The constructor is protected, so make_shared cannot reach it, while this static member of the
// class can call new.
std::shared_ptr<loginVC> loginVC::create()
{
    return std::shared_ptr<loginVC>(new loginVC());
}

// The base view comes first because the interface file is instantiated into view(). Without the
// file the outlets stay expired, and every later lock() comes back empty, so each styling step is
// skipped.
void loginVC::loadView()
{
    ViewController::loadView();
    auto file = ui::InterfaceFile::named("Core", "loginVC");
    if (!file)
        return;
    // The file's "loginAction:" action is wired to loginAction, and the binder then fills each
    // weak outlet by its name in the file.
    auto binder = file->binder(
        file->instantiate(*view(), {{"loginAction:", ui::InterfaceFile::action(this, &loginVC::loginAction)}},
                          signInFlowColors()));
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
        // Half the width makes a square icon round: an icon 80 wide gets radius 40. The frame is
        // the one the interface file gave it.
        icon->setCornerRadius(icon->frame().width() / 2);
        icon->setClipsToBounds(true);
    }
    // The delegate is handed over weakly, so the fields never keep the screen alive.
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
    // The tokens live in members for as long as the screen does. Each closure locks weakSelf
    // first, so a notification that arrives after the screen is gone does nothing.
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
        button->setBackgroundColor(HouseColors::themeRed);
        button->setCornerRadius(3);
        button->setClipsToBounds(true);
    }
    view()->setBackgroundColor(kPageGrey);
    if (auto line = centerlable.lock())
        line->setBackgroundColor(HouseColors::line);
    // The registration prompt is built in code, placed from the screen bounds rather than from the
    // interface file.
    addregister();
    if (auto button = yanzhengm.lock()) {
        button->setBackgroundColor(gfx::Color::white());
        button->setTitleColor(HouseColors::themeRed);
        button->addTarget(weakSelf, &loginVC::versionaction);
    }
}

// The bar is hidden again each time the screen returns, because registration and the application
// screens show it when they are pushed.
void loginVC::viewWillAppear(bool)
{
    if (ui::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
}

void loginVC::addregister()
{
    gfx::Rect screen = screenBounds();
    double w = screen.width();
    double h = screen.height();

    // The label ends at the horizontal centre and the button starts there, both 60 points above
    // the bottom. On a 375×667 screen the label spans x 97.5 to 187.5 and the button 187.5 to
    // 257.5, both at y 607.
    auto question = CustomLabel::create({w / 2 - 90, h - 60, 90, 20});
    question->setTextAlignment(gfx::TextAlignment::Right);
    question->setText("没有账号?");
    question->setTextColor(HouseColors::secondaryText);
    question->setTextFont(14);
    view()->addSubview(question);

    auto signUp = CustomButton::create(ui::ButtonType::Custom, {w / 2, h - 60, 70, 20});
    signUp->setTextFont(14);
    signUp->setTitle("立即注册");
    signUp->setTitleColor(HouseColors::themeRed);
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
    // The empty title leaves the pushed screen's back button without text. The bar is shown
    // because this screen keeps it hidden.
    navigationItem().setBackBarButtonItem(ui::BarButtonItem::create(""));
    navigation->push(registerVC::create(), true);
    navigation->setNavigationBarHidden(false, false);
}

bool loginVC::shouldChangeCharactersInRange(ui::TextField& textField, ui::TextRange range,
                                            const std::string& replacement)
{
    // The whole decision is left to editFitsCharacterLimit, given the current text, the edited
    // range and the replacement, so both fields follow the same rule.
    return editFitsCharacterLimit(textField.text(), range, replacement, kFieldLimit);
}

bool loginVC::textFieldShouldReturn(ui::TextField& textField)
{
    // Return in the phone field moves on to the code field; in any other field it closes the
    // keyboard. Either way it returns true.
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
    // Example: keyboard k 216, screen S 667, panel h 300 at y 250. The 117 points below the panel
    // are fewer than 216, so the lift is 216 + 300 + 250 − 667 = 99, and the panel's bottom moves
    // from 550 to 451, right on the keyboard's top. With a keyboard of 100 the panel stays where
    // it is.
    double k = ui::Keyboard::endFrame(notification.userInfo).height();
    double S = screenHeight();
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
    // The panel returns to its place at once, without an animation.
    if (auto panel = centerview.lock())
        panel->setTransform(gfx::Transform::identity());
}

// The countdown is made on first use and bound to the code button. Every caller goes through here,
// so the screen has one countdown.
CodeCountdown& loginVC::countdown()
{
    if (!m_countdown)
        m_countdown = std::make_unique<CodeCountdown>(yanzhengm, CodeCountdown::Scope::Screen);
    return *m_countdown;
}

std::shared_ptr<ui::Label> loginVC::timelable()
{
    return countdown().label();
}

void loginVC::versionaction(ui::Button&)
{
    auto phone = phoneNumber.lock();
    // Only emptiness is checked here; the field's own limit has already capped the length.
    if (!phone || phone->text().empty()) {
        helperTool::showMessage("手机号不能为空");
        return;
    }
    // The countdown starts only from the success handler, so a failed request leaves the button as
    // it was.
    ZVUser::getAuthcodeWithPhineNumber(phone->text(), kSignInCode, ScreenRequest(*this).onSuccess([this](const fnd::Value&) {
        countdown().start();
    }));
}

void loginVC::timeZone()
{
    countdown().handOver();
}

void loginVC::loginAction(ui::Button&)
{
    // The gate stays closed while a sign-in is in flight, because holding(m_signingIn) keeps it
    // shut until the request settles.
    if (!m_signingIn.isOpen())
        return;
    auto phone = phoneNumber.lock();
    auto code = passWord.lock();
    // An expired outlet sends an empty string in its place rather than skipping the request.
    ZVUser::loginWithPhoneNumber(phone ? phone->text() : "", code ? code->text() : "",
                                 ScreenRequest(*this).holding(m_signingIn).onSuccess([this](const fnd::Value& reply) {
                                     applyLoginReply(reply);
                                 }));
}

void loginVC::applyLoginReply(const fnd::Value& reply)
{
    // Everything below reads the one user object at data.user; checkStatus picks the branch.
    const fnd::Value& user = fnd::at(reply, "data", "user");
    long checkStatus = fnd::intValue(fnd::at(user, "checkStatus"));
    // Under review (1) or refused (3) opens a review screen showing a personDetail copy. Neither
    // path stores the user or touches push or messaging.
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
    // A success that opens nothing would leave the person waiting on a
    // countdown with no word: it is refused like an unusable user.
    if (checkStatus != 2) {
        // Example: checkStatus 0 with no user object logs "review state 0, no user".
        refuseSignIn("review state " + std::to_string(checkStatus) + (fnd::isObject(user) ? "" : ", no user"));
        return;
    }

    personLog person;
    // The same user dictionary fills the personLog, whose role and identity are checked before
    // anything is stored.
    person.setValuesForKeysWithDictionary(user);
    // A user who would land on the wrong side, or whose later requests could
    // not say who they are, is no usable sign-in: keep nobody stored.
    if (std::optional<std::string> reason = unusableUser(person)) {
        refuseSignIn(*reason);
        return;
    }
    signInApproved(person, user);
}

void loginVC::refuseSignIn(const std::string& reason)
{
    // The reason goes only to the log; the person sees the fixed text of kRefusedUserText.
    fnd::log("sign-in: user refused: " + reason);
    countdown().stop();
    showNoticeAlert(*this, kRefusedUserText);
}

void loginVC::openApplicationScreen(const std::shared_ptr<ui::ViewController>& screen)
{
    // Without a navigation controller nothing is pushed, but the countdown is still handed over.
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->push(screen, false);
        navigation->setNavigationBarHidden(false, false);
    }
    timeZone();
}

void loginVC::signInApproved(const personLog& person, const fnd::Value& user)
{
    // The user is stored first, so readers that go through ZVUser already see them when the home
    // screen appears.
    ZVUser::storePersonDetail(person);

    svc::PushClient& push = svc::PushClient::shared();
    // The push tag comes from the role and the alias from the uid: roleId 3 with uid "42" gives
    // tag "t_3" and alias "a_42".
    push.setTags({fnd::format("t_%d", person.roleId)});
    push.setAlias("a_" + person.uid);

    chat::Client& chatClient = chat::Client::shared();
    if (!chatClient.isAutoLogin()) {
        // The log-in waits with the run loop turning, so this screen stays
        // drawn and live; the sign-in request has not settled yet, so its
        // gate stays closed and no tap sends a second sign-in meanwhile.
        chat::Result messaging = chatClient.login(fnd::displayText(fnd::at(user, "huanxinId")),
                                                  fnd::displayText(fnd::at(user, "huanxinPass")));
        // Automatic log-in goes on once a log-in worked; after a failure the
        // next sign-in must try again.
        if (messaging.ok())
            chatClient.setIsAutoLogin(true);
        else
            fnd::log("sign-in: messaging log-in failed: " + messaging.error().description);
    }

    // The home screen is chosen from the checked person. Without a current delegate nothing is
    // shown, but the remaining steps still run.
    if (AppDelegate* application = AppDelegate::current())
        application->showHome(person);

    ServiceAccountFetch::fetch();
    // Stopped here instead of handed over, since no application screen is pushed onto this stack
    // on approval.
    countdown().stop();

    // The account names the user in analytics, and the "login" event follows the profile.
    svc::Analytics::shared().profileSignIn(person.account);
    svc::Analytics::shared().event("login");
}
