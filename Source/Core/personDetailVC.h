#pragma once
#include <memory>
#include <optional>
#include <string>
#include "Core/RequestGate.h"
#include "Foundation/Value.h"
#include "Graphics/Image.h"
#include "UI/ImagePickerController.h"
#include "UI/TextField.h"
#include "UI/ViewController.h"

namespace ui {
class Button;
class ImageView;
class TapGestureRecognizer;
} // namespace ui

// "投资人认证", the second step of an investor's registration: name,
// organisation, position, weixin handle, a photographed business card and the
// consent to the user agreement, sent with the phone number checked in the
// first step. Its fixed controls come from its interface file. A sent
// application opens the review screen.
class personDetailVC : public ui::ViewController,
                       public ui::TextFieldDelegate,
                       public ui::ImagePickerControllerDelegate {
public:
    static std::shared_ptr<personDetailVC> create();

    // The phone number handed on by registration.
    const std::optional<std::string>& phone() const { return m_phone; }
    void setPhone(const std::string& phone) { m_phone = phone; }

    // Taps on the card box and on the agreement tick.
    void getimages(ui::TapGestureRecognizer& tap);
    void makexieyi(ui::TapGestureRecognizer& tap);
    // The submit button: checks the form, then sends it once.
    void completeAction(ui::Button& sender);
    // The agreement link.
    void xieyiaction(ui::Button& sender);
    void loadwebviewhmtl();

    // The card as it is sent: encoded as JPEG at quality 0.3 and decoded again
    // (`size` does not change the result). The picture itself if that fails.
    static gfx::ImagePtr imageWithImage(const gfx::ImagePtr& image, gfx::Size size);

    // ui::ImagePickerControllerDelegate
    void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerInfo& info) override;

    // ui::TextFieldDelegate
    void textFieldDidBeginEditing(ui::TextField& textField) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

    // ui::Responder
    void touchesEnded(const ui::Touch& touch) override;

    // Outlets of the interface file; the view tree owns them.
    std::weak_ptr<ui::ImageView> cardview;
    std::weak_ptr<ui::TextField> userNameTextField;
    std::weak_ptr<ui::TextField> CompanyTextField;
    std::weak_ptr<ui::TextField> positonTextField;
    std::weak_ptr<ui::TextField> wexinTextField;
    std::weak_ptr<ui::Button> compelte;
    std::weak_ptr<ui::ImageView> readImage;
    // The chosen card, laid inside the card box; it takes the taps on the box.
    std::shared_ptr<ui::ImageView> bussinimage;

protected:
    personDetailVC() = default;
    void loadView() override;
    void viewDidLoad() override;

private:
    void showCard(const gfx::ImagePtr& picture);
    // The first check that fails, or nullopt when the form may be sent.
    std::optional<std::string> missingInput() const;

    std::optional<std::string> m_phone;
    bool m_agreed = false;
    RequestGate m_submitGate;
    // The outlet "xieyiaction" (the field name is taken by the action).
    std::weak_ptr<ui::Button> m_xieyiactionButton;
};
