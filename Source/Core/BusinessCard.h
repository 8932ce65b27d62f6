#pragma once
#include <functional>
#include <memory>
#include <string>
#include "Graphics/Image.h"

namespace ui {
class GestureRecognizer;
class ImageView;
class ViewController;
struct ImagePickerInfo;
} // namespace ui
class RequestGate;
class reviewSecondVC;

// The business card of an investor's application, as the verification form
// and the refused-application form both handle it: the tappable picture laid
// over the card box, the picture as it is sent, and the registration request
// that sends the application and opens the review screen.
namespace businessCard {

// The card a form takes from the picker: the whole picture as chosen. The
// picker's editing keeps a centred square, which cuts the ends off a card (the
// first character of a name); the edited square serves only without the whole.
gfx::ImagePtr chosenCard(const ui::ImagePickerInfo& info);

// The picture as sent: encoded as JPEG at quality 0.3 and decoded again; the
// picture itself when that fails, nullptr for none.
gfx::ImagePtr recoded(const gfx::ImagePtr& picture);

// A clear picture view laid over the whole of `box` (when there is one) that
// takes the box's taps with `tap`. Named "bussinimage", as the forms call it.
std::shared_ptr<ui::ImageView> makePicker(ui::ImageView* box, std::shared_ptr<ui::GestureRecognizer> tap);

// The camera-or-library sheet for a new card; `screen` presents it and, as the
// image picker's delegate, hears the choice.
void choosePicture(ui::ViewController& screen);

// The fields of an application, as typed.
struct Application {
    std::string name;
    std::string organization;
    std::string position;
    std::string weixin;
    std::string phone;
    gfx::ImagePtr card;
};

// Sends `application` with the registration action on behalf of `screen`,
// holding `gate` while it is in flight. A successful reply becomes the review
// screen of the application in "data"."user", handed to `open`; a failure
// reply shows the failure alert.
void send(ui::ViewController& screen, RequestGate& gate, const Application& application,
          std::function<void(std::shared_ptr<reviewSecondVC> review)> open);

} // namespace businessCard
