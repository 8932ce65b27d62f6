/*
 * Runs the investor-details form. loadView instantiates the interface file and binds the outlets.
 * viewDidLoad makes the screen the delegate of the four fields, puts a placeholder in the card box
 * and lays bussinimage over it through businessCard::makePicker. A tap on the card opens the
 * picker, the picked image reaches showCard after dismissal, and completeAction checks
 * missingInput before sending once through m_submitGate and pushing the review screen.
 */
#include "Core/personDetailVC.h"

#include "Core/HouseLook.h"
#include "Core/NetworkRequest.h"
#include "Core/BusinessCard.h"
#include "Core/ReplyConvention.h"
#include "Core/SignInFlowLook.h"
#include "Core/reviewSecondVC.h"
#include "Core/xieyiweb.h"
#include "Foundation/Memory.h"
#include "Services/Analytics.h"
#include "UI/BarButtonItem.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/InterfaceFile.h"
#include "UI/NavigationController.h"
#include "UI/TapGestureRecognizer.h"
#include "UI/View.h"

namespace {

// The chosen card is shown in a square of this side, centred in the box.
constexpr double kCardSide = 240;
// The height requested for the sent card, with the width following the picture's ratio;
// imageWithImage does not use the size.
constexpr double kSentCardHeight = 200;

} // namespace

std::shared_ptr<personDetailVC> personDetailVC::create()
{
    return std::shared_ptr<personDetailVC>(new personDetailVC());
}

void personDetailVC::loadView()
{
    ViewController::loadView();
    auto file = ui::InterfaceFile::named("Core", "personDetailVC");
    if (!file)
        return;
    auto binder = file->binder(file->instantiate(*view(), {
        {"completeAction:", ui::InterfaceFile::action(this, &personDetailVC::completeAction)},
        {"xieyiaction:", ui::InterfaceFile::action(this, &personDetailVC::xieyiaction)},
    }, signInFlowColors()));
    binder.bind("cardview", cardview);
    binder.bind("userNameTextField", userNameTextField);
    binder.bind("CompanyTextField", CompanyTextField);
    binder.bind("positonTextField", positonTextField);
    binder.bind("wexinTextField", wexinTextField);
    binder.bind("compelte", compelte);
    binder.bind("readImage", readImage);
    binder.bind("xieyiaction", m_xieyiactionButton);
}

void personDetailVC::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    // These four fields, in this order, are also the Return order and the order in which
    // missingInput checks them.
    for (const auto* outlet : {&userNameTextField, &CompanyTextField, &positonTextField, &wexinTextField}) {
        if (auto field = outlet->lock()) {
            field->setDelegate(fnd::strongRef(this));
            field->setClearButtonMode(ui::ClearButtonMode::WhileEditing);
        }
    }
    view()->setBackgroundColor(kPageGrey);
    navigationItem().setBackBarButtonItem(ui::BarButtonItem::create(""));
    setTitle("投资人认证");

    auto box = cardview.lock();
    if (box) {
        box->setContentMode(gfx::ContentMode::ScaleAspectFit);
        // The placeholder stays until a card is chosen; showCard clears it.
        box->setImage(gfx::imageNamed("上传名片@2x"));
    }
    // The picker view receives the box (null if that outlet expired) and a tap recognizer routed
    // to getimages.
    bussinimage = businessCard::makePicker(
        box.get(), ui::TapGestureRecognizer::create(fnd::weakRef(this), &personDetailVC::getimages));

    if (auto tick = readImage.lock()) {
        tick->setImage(gfx::imageNamed("用户协议按钮"));
        tick->addGestureRecognizer(ui::TapGestureRecognizer::create(fnd::weakRef(this), &personDetailVC::makexieyi));
    }
}

void personDetailVC::getimages(ui::TapGestureRecognizer&)
{
    businessCard::choosePicture(*this);
}

void personDetailVC::makexieyi(ui::TapGestureRecognizer&)
{
    // Each tap flips the consent, the tick image follows it, and missingInput reads it.
    m_agreed = !m_agreed;
    if (auto tick = readImage.lock())
        tick->setImage(gfx::imageNamed(m_agreed ? "矩形-23-拷贝" : "用户协议按钮"));
}

gfx::ImagePtr personDetailVC::imageWithImage(const gfx::ImagePtr& image, gfx::Size)
{
    return businessCard::recoded(image);
}

void personDetailVC::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerInfo& info)
{
    // Any other media returns without dismissing the picker.
    if (info.mediaType != ui::kMediaTypeImage)
        return;
    gfx::ImagePtr picture = businessCard::chosenCard(info);
    // The card is shown only once the dismissal finishes. The closure holds the screen until then.
    picker.dismiss(true, [self = fnd::strongRef(this), picture] { self->showCard(picture); });
}

void personDetailVC::showCard(const gfx::ImagePtr& picture)
{
    if (!picture)
        return;
    gfx::Size size = picture->size();
    // Example: a 3000×2000 picture gives ratio 1.5 and a requested size of 300×200. A zero height
    // falls back to ratio 1.
    double ratio = size.height > 0 ? size.width / size.height : 1;
    gfx::ImagePtr card = imageWithImage(picture, {kSentCardHeight * ratio, kSentCardHeight});
    auto box = cardview.lock();
    if (!box)
        return;
    // The placeholder is removed so that only the chosen card shows.
    box->setImage(nullptr);
    gfx::Rect bounds = box->bounds();
    // Example: a box of 320×260 gives the card frame (40, 10, 240, 240).
    bussinimage->setFrame({bounds.width() / 2 - kCardSide / 2, bounds.height() / 2 - kCardSide / 2, kCardSide, kCardSide});
    bussinimage->setContentMode(gfx::ContentMode::ScaleAspectFit);
    bussinimage->setImage(card);
}

// Checks run in a fixed order: the fields, then the phone and card, then consent. Filled fields
// and a card without consent yield "请同意协议".
std::optional<std::string> personDetailVC::missingInput() const
{
    for (const auto* outlet : {&userNameTextField, &CompanyTextField, &positonTextField, &wexinTextField}) {
        auto field = outlet->lock();
        if (!field || field->text().empty())
            return "请输入完整信息";
    }
    if (!m_phone || !bussinimage || !bussinimage->image())
        return "请输入完整信息";
    if (!m_agreed)
        return "请同意协议";
    return std::nullopt;
}

void personDetailVC::completeAction(ui::Button&)
{
    // The check comes before the gate, so a tap with missing input gets its notice even while a
    // send is in flight.
    if (std::optional<std::string> problem = missingInput()) {
        showNoticeAlert(*this, *problem);
        return;
    }
    // A second tap while the application is on its way sends nothing more.
    if (!m_submitGate.isOpen())
        return;
    // missingInput has just found each of the four outlets alive, so each lock() here yields a
    // field.
    businessCard::Application application {userNameTextField.lock()->text(), CompanyTextField.lock()->text(),
                                           positonTextField.lock()->text(), wexinTextField.lock()->text(), *m_phone,
                                           bussinimage->image()};
    // On success the "register" event is logged and the review screen is pushed without animation.
    businessCard::send(*this, m_submitGate, application, [this](std::shared_ptr<reviewSecondVC> review) {
        svc::Analytics::shared().event("register");
        if (ui::NavigationController* navigation = navigationController())
            navigation->push(std::move(review), false);
    });
}

void personDetailVC::xieyiaction(ui::Button&)
{
    loadwebviewhmtl();
}

void personDetailVC::loadwebviewhmtl()
{
    auto page = xieyiweb::create();
    // The agreement page's address is the request base address joined with its path.
    page->url = NetworkRequest::baseAddress() + "/user/registerAgreement.htm";
    if (ui::NavigationController* navigation = navigationController())
        navigation->push(page, true);
}

void personDetailVC::textFieldDidBeginEditing(ui::TextField& textField)
{
    // Only the field being edited gets the highlight border; the other three go back to the line
    // colour.
    for (const auto* outlet : {&userNameTextField, &CompanyTextField, &positonTextField, &wexinTextField})
        if (auto field = outlet->lock())
            field->setBorderColor(field.get() == &textField ? HouseColors::highlight : HouseColors::line);
}

bool personDetailVC::textFieldShouldReturn(ui::TextField& textField)
{
    const std::weak_ptr<ui::TextField>* order[] = {&userNameTextField, &CompanyTextField, &positonTextField,
                                                   &wexinTextField};
    // The loop stops before the last field, so Return in wexinTextField, or in any field not
    // listed, falls through and closes the keyboard. Return in CompanyTextField moves on to
    // positonTextField.
    for (size_t index = 0; index + 1 < std::size(order); ++index) {
        if (order[index]->lock().get() == &textField) {
            if (auto next = order[index + 1]->lock())
                next->becomeFirstResponder();
            return true;
        }
    }
    textField.resignFirstResponder();
    return true;
}

void personDetailVC::touchesEnded(const ui::Touch&)
{
    view()->endEditing(true);
}
