/*
 * Shows an application under review and offers one way back to sign-in. The constructor and
 * setPdModel keep m_pdModel non-null, so fillControls can dereference it without a check. loadView
 * binds the outlets and routes "back:" to back. viewDidLoad hides the system back button, calls
 * fillControls to write each caption line through showLine and load the card image, and styles the
 * bar. back pops to the sign-in screen nearest the top of the stack.
 */
#include "Core/reviewSecondVC.h"

#include "Core/HouseLook.h"
#include "Core/SignInFlowLook.h"
#include "Core/loginVC.h"
#include "Core/personDetail.h"
#include "Foundation/Memory.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/InterfaceFile.h"
#include "UI/Label.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "UI/View.h"

namespace {


// Two blanks between caption and value; an absent value shows as nothing.
void showLine(const std::weak_ptr<ui::Label>& outlet, const std::string& caption, const std::string& value)
{
    // An expired outlet is skipped. For example, the caption "姓名" with an empty value gives "姓名
    // ".
    if (auto label = outlet.lock()) {
        label->setTextColor(HouseColors::text);
        label->setText(caption + "  " + value);
    }
}

} // namespace

std::shared_ptr<reviewSecondVC> reviewSecondVC::create()
{
    // The constructor is protected, hence `new` here rather than make_shared.
    return std::shared_ptr<reviewSecondVC>(new reviewSecondVC());
}

// Starts with an empty application, so m_pdModel is never null.
reviewSecondVC::reviewSecondVC()
    : m_pdModel(std::make_shared<personDetail>())
{
}

void reviewSecondVC::setPdModel(std::shared_ptr<personDetail> pdModel)
{
    // A null model becomes an empty one, which keeps the non-null rule that fillControls relies
    // on.
    m_pdModel = pdModel ? std::move(pdModel) : std::make_shared<personDetail>();
}

void reviewSecondVC::loadView()
{
    ViewController::loadView();
    auto file = ui::InterfaceFile::named("Core", "reviewSecondVC");
    if (!file)
        return;
    auto binder = file->binder(
        file->instantiate(*view(), {{"back:", ui::InterfaceFile::action(this, &reviewSecondVC::back)}},
                          signInFlowColors()));
    binder.bind("tishiLable", tishiLable);
    binder.bind("name", name);
    binder.bind("phone", phone);
    binder.bind("weixin", weixin);
    binder.bind("positin", positin);
    binder.bind("jigou", jigou);
    binder.bind("xian1", xian1);
    binder.bind("xian2", xian2);
    binder.bind("xian3", xian3);
    binder.bind("xian4", xian4);
    binder.bind("xian5", xian5);
    binder.bind("cardview", cardview);
    // The field name differs from the outlet name "back".
    binder.bind("back", m_backButton);
}

void reviewSecondVC::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    fillControls();
    setTitle("审核中");
    // Hides the system back button, so the back action is the only way out of this screen.
    navigationItem().setHidesBackButton(true);
    styleSignInFlowBar(navigationController());
    view()->setBackgroundColor(kPageGrey);
}

void reviewSecondVC::fillControls()
{
    if (auto hint = tishiLable.lock())
        hint->setTextColor(HouseColors::secondaryText);
    // Pointers to the five weak outlets, so each can be locked where it is.
    for (const auto* line : {&xian1, &xian2, &xian3, &xian4, &xian5})
        if (auto separator = line->lock())
            separator->setBackgroundColor(HouseColors::line);

    // Non-null, as the constructor and setPdModel ensure.
    const personDetail& application = *m_pdModel;
    showLine(name, "姓名", application.nickname);
    showLine(phone, "微信", application.weixin);
    showLine(weixin, "电话", application.account);
    showLine(positin, "职位", application.position);
    showLine(jigou, "机构", application.organization);

    // The loader leaves the view empty when the card cannot be had. The card
    // keeps its proportions inside the box, as the refused-application
    // screen shows it: a square card is a square, never an ellipse.
    if (auto card = cardview.lock()) {
        card->setContentMode(gfx::ContentMode::ScaleAspectFit);
        card->setImageWithURL(application.businessCard);
    }

    if (auto button = m_backButton.lock())
        button->setBackgroundColor(HouseColors::themeRed);
}


void reviewSecondVC::back(ui::Button&)
{
    ui::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    const ui::ViewController* signIn = nullptr;
    // The scan does not stop at the first match, so the last loginVC in the list, the one nearest
    // the top, wins.
    for (const auto& screen : navigation->viewControllers())
        if (dynamic_cast<const loginVC*>(screen.get()))
            signIn = screen.get();
    // With no sign-in screen on the stack, the tap leaves this screen in place.
    if (signIn)
        navigation->popTo(*signIn, true);
}
