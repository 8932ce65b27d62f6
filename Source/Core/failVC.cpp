#include "Core/failVC.h"

#include <algorithm>
#include "Core/BusinessCard.h"
#include "Core/HouseLook.h"
#include "Core/ScreenSize.h"
#include "Core/SignInFlowLook.h"
#include "Core/helperTool.h"
#include "Core/personDetail.h"
#include "Core/reviewSecondVC.h"
#include "Foundation/Memory.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/InterfaceFile.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/ScrollView.h"
#include "UI/TapGestureRecognizer.h"
#include "UI/View.h"

namespace {

constexpr gfx::Color kUnchangedGrey = HouseColors::faintText;
constexpr double kCardHeight = 120;
// A card box is never thinner than a finger, so it can always be tapped.
constexpr double kNarrowestCard = 44;
constexpr double kSentCardHeight = 500;
constexpr double kPageHeight = 667;

// Width over height, or nothing for a picture without area.
std::optional<double> aspectRatio(const gfx::ImagePtr& picture)
{
    if (!picture)
        return std::nullopt;
    gfx::Size size = picture->size();
    if (!(size.width > 0) || !(size.height > 0))
        return std::nullopt;
    return size.width / size.height;
}

// A card's width at 120 high, within the screen and wide enough to tap: a
// card of extreme proportions (1x3000, 4000x1) shows inside that box with its
// proportions kept, rather than a box of 0.04 or 480,000 points.
double cardWidth(double ratio)
{
    return std::clamp(ratio * kCardHeight, kNarrowestCard, screenWidth());
}

} // namespace

std::shared_ptr<failVC> failVC::create()
{
    return std::shared_ptr<failVC>(new failVC());
}

failVC::failVC()
    : m_pdModel(std::make_shared<personDetail>())
{
}

void failVC::setPdModel(std::shared_ptr<personDetail> pdModel)
{
    m_pdModel = pdModel ? std::move(pdModel) : std::make_shared<personDetail>();
}

void failVC::loadView()
{
    ViewController::loadView();
    auto file = ui::InterfaceFile::named("Core", "failVC");
    if (!file)
        return;
    auto binder = file->binder(file->instantiate(*view(), {
        {"tijiao:", ui::InterfaceFile::action(this, &failVC::tijiao)},
        {"fanhui:", ui::InterfaceFile::action(this, &failVC::fanhui)},
    }, signInFlowColors()));
    binder.bind("headlable", headlable);
    binder.bind("name", name);
    binder.bind("jigoou", jigoou);
    binder.bind("positon", positon);
    binder.bind("phone", phone);
    binder.bind("weixin", weixin);
    binder.bind("cardview", cardview);
    binder.bind("back", back);
    binder.bind("xian1", xian1);
    binder.bind("xian2", xian2);
    binder.bind("xian3", xian3);
    binder.bind("xian4", xian4);
    binder.bind("xian5", xian5);
    binder.bind("mainScrollView", mainScrollView);
    binder.bind("tijiao", m_tijiaoButton);
}

void failVC::viewDidLoad()
{
    setTitle("审核失败");
    view()->setUserInteractionEnabled(true);
    view()->setBackgroundColor(kPageGrey);
    auto page = mainScrollView.lock();
    if (page)
        page->setUserInteractionEnabled(true);

    if (auto head = headlable.lock()) {
        head->setTextColor(HouseColors::secondaryText);
        head->setNumberOfLines(0);
        head->setLineBreakMode(gfx::LineBreak::WordWrap);
    }
    navigationItem().setHidesBackButton(true);
    for (const auto* line : {&xian1, &xian2, &xian3, &xian4, &xian5})
        if (auto separator = line->lock())
            separator->setBackgroundColor(HouseColors::line);

    const personDetail& application = *m_pdModel;
    const std::pair<const std::weak_ptr<ui::TextField>*, const std::string*> fields[] = {
        {&name, &application.nickname}, {&phone, &application.account}, {&weixin, &application.weixin},
        {&positon, &application.position}, {&jigoou, &application.organization}};
    for (const auto& [outlet, value] : fields) {
        if (auto field = outlet->lock()) {
            field->setDelegate(fnd::strongRef(this));
            field->setClearButtonMode(ui::ClearButtonMode::WhileEditing);
            field->setText(*value);
            field->setTextColor(HouseColors::text);
        }
    }

    loadCard();

    if (auto submit = m_tijiaoButton.lock())
        submit->setBackgroundColor(kUnchangedGrey);
    if (auto leave = back.lock())
        leave->setBackgroundColor(HouseColors::themeRed);
    x = false;

    auto box = cardview.lock();
    bussinimage = businessCard::makePicker(box.get(),
                                           ui::TapGestureRecognizer::create(fnd::weakRef(this), &failVC::getimages));

    if (page) {
        page->setContentSize({screenWidth(), kPageHeight});
        page->addGestureRecognizer(ui::TapGestureRecognizer::create(fnd::weakRef(this), &failVC::tapUiscrollView));
    }
}

// The card at the application's address resizes the box to its proportions,
// 120 high and centred. A card that cannot be had leaves the box as the
// interface file made it, showing the upload picture.
void failVC::loadCard()
{
    auto box = cardview.lock();
    if (!box)
        return;
    box->setContentMode(gfx::ContentMode::ScaleAspectFit);
    std::weak_ptr<ui::ImageView> weakBox = box;
    std::weak_ptr<failVC> weakSelf = fnd::weakRef(this);
    box->setImageWithURL(m_pdModel->businessCard, box->image(), [weakBox, weakSelf](gfx::ImagePtr picture) {
        auto box = weakBox.lock();
        std::optional<double> ratio = aspectRatio(picture);
        if (!box || !ratio)
            return;
        double width = cardWidth(*ratio);
        box->setFrame({screenWidth() / 2 - width / 2, box->frame().y(), width, kCardHeight});
        // The layer that takes the box's taps keeps covering the whole box.
        if (auto self = weakSelf.lock(); self && self->bussinimage && !self->bussinimage->image())
            self->bussinimage->setFrame(box->bounds());
    });
}

void failVC::getimages(ui::TapGestureRecognizer&)
{
    businessCard::choosePicture(*this);
}

gfx::ImagePtr failVC::imageWithImage(const gfx::ImagePtr& image, gfx::Size)
{
    return businessCard::recoded(image);
}

void failVC::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerInfo& info)
{
    if (info.mediaType != ui::kMediaTypeImage)
        return;
    gfx::ImagePtr picture = businessCard::chosenCard(info);
    picker.dismiss(true, [self = fnd::strongRef(this), picture] { self->showNewCard(picture); });
}

// The new card is centred in the box (whose place the downloaded card may
// have changed) and counts as a change of the application.
void failVC::showNewCard(const gfx::ImagePtr& picture)
{
    std::optional<double> ratio = aspectRatio(picture);
    auto box = cardview.lock();
    if (!ratio || !box)
        return;
    gfx::ImagePtr card = imageWithImage(picture, {kSentCardHeight * *ratio, kSentCardHeight});
    // The old card may still be on its way: it must not land behind the new
    // one nor move the box under it.
    box->setImage(nullptr);
    double width = cardWidth(*ratio);
    bussinimage->setFrame({box->bounds().width() / 2 - width / 2, 0, width, kCardHeight});
    bussinimage->setContentMode(gfx::ContentMode::ScaleAspectFit);
    bussinimage->setImage(card);
    markEdited();
}

void failVC::markEdited()
{
    x = true;
    if (auto submit = m_tijiaoButton.lock())
        submit->setBackgroundColor(HouseColors::themeRed);
}

void failVC::tijiao(ui::Button&)
{
    if (!x) {
        helperTool::showMessage("您的信息没有修改");
        return;
    }
    // A second tap while the application is on its way sends nothing more.
    if (!m_submitGate.isOpen())
        return;
    auto textOf = [](const std::weak_ptr<ui::TextField>& outlet) {
        auto field = outlet.lock();
        return field ? field->text() : std::string();
    };
    gfx::ImagePtr card = bussinimage ? bussinimage->image() : nullptr;
    businessCard::Application application {textOf(name), textOf(jigoou), textOf(positon), textOf(weixin),
                                           textOf(phone), card};
    businessCard::send(*this, m_submitGate, application, [this, card](std::shared_ptr<reviewSecondVC> review) {
        review->setImage(card);
        if (ui::NavigationController* navigation = navigationController())
            navigation->push(std::move(review), true);
    });
}

void failVC::fanhui(ui::Button&)
{
    if (ui::NavigationController* navigation = navigationController())
        navigation->pop(true);
}

void failVC::textFieldDidBeginEditing(ui::TextField&)
{
    markEdited();
}

bool failVC::textFieldShouldReturn(ui::TextField& textField)
{
    textField.resignFirstResponder();
    return true;
}

void failVC::endEditing()
{
    for (const auto* outlet : {&name, &jigoou, &positon, &phone, &weixin})
        if (auto field = outlet->lock())
            field->resignFirstResponder();
}

void failVC::tapUiscrollView(ui::TapGestureRecognizer&)
{
    endEditing();
}

void failVC::touchesEnded(const ui::Touch&)
{
    endEditing();
}
