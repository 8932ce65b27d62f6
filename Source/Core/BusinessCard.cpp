/*
 * Picks, prepares and sends the business card of an investor's application for both forms. A form
 * lays the clear picker over its card box once, opens the photo sheet on a tap, passes the
 * picker's result through chosenCard and then recoded, and finally calls send with the typed
 * fields. On a successful reply, send builds the review screen and hands it to the caller.
 */
#include "Core/BusinessCard.h"

#include "Core/PhotoTool.h"
#include "Core/ScreenRequest.h"
#include "Core/ZVUser.h"
#include "Core/personDetail.h"
#include "Core/reviewSecondVC.h"
#include "UI/ImageView.h"
#include "UI/GestureRecognizer.h"
#include "UI/ImagePickerController.h"
#include "UI/ViewController.h"

namespace businessCard {

gfx::ImagePtr chosenCard(const ui::ImagePickerInfo& info)
{
    // The unedited picture wins whenever there is one; the edited square is only a fallback.
    return info.originalImage ? info.originalImage : info.editedImage;
}

gfx::ImagePtr recoded(const gfx::ImagePtr& picture)
{
    return picture ? picture->recodedAsJPEG(0.3) : nullptr;
}

std::shared_ptr<ui::ImageView> makePicker(ui::ImageView* box, std::shared_ptr<ui::GestureRecognizer> tap)
{
    // With no box the picker is zero-sized and left unattached, but is still returned.
    gfx::Rect bounds = box ? box->bounds() : gfx::Rect();
    auto picker = ui::ImageView::create({0, 0, bounds.width(), bounds.height()});
    picker->setName("bussinimage");
    picker->setUserInteractionEnabled(true);
    picker->setBackgroundColor(gfx::Color::clear());
    picker->addGestureRecognizer(std::move(tap));
    if (box) {
        box->setUserInteractionEnabled(true);
        box->addSubview(picker);
    }
    return picker;
}

void choosePicture(ui::ViewController& screen)
{
    auto tool = PhotoTool::create();
    tool->controller = screen.shared_from_this();
    tool->phoneMathod();
}

void send(ui::ViewController& screen, RequestGate& gate, const Application& application,
          std::function<void(std::shared_ptr<reviewSecondVC> review)> open)
{
    ZVUser::regisgeterWithName(
        application.name, application.organization, application.position, application.weixin, application.phone,
        application.card,
        ScreenRequest(screen).holding(gate).onSuccess([open = std::move(open)](const fnd::Value& reply) {
            // The reply's "data"."user" object fills a fresh personDetail, which becomes the
            // review screen's model.
            auto submitted = std::make_shared<personDetail>();
            submitted->setValuesForKeysWithDictionary(fnd::at(reply, "data", "user"));
            auto review = reviewSecondVC::create();
            review->setPdModel(submitted);
            // An empty `open` drops the built review screen.
            if (open)
                open(review);
        }));
}

} // namespace businessCard
