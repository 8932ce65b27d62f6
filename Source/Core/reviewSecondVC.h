#pragma once
#include <memory>
#include "Graphics/Image.h"
#include "UI/ViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui
class personDetail;

// "审核中": an investor's application under review, as the reply that led here
// described it, with one button back to the sign-in screen. Pushed onto the
// sign-in flow's navigation stack; its controls come from its interface file.
// It stores nothing and sends no request.
class reviewSecondVC : public ui::ViewController {
public:
    // With a new, empty application.
    static std::shared_ptr<reviewSecondVC> create();

    // Read once, when the view loads: set it before pushing.
    const std::shared_ptr<personDetail>& pdModel() const { return m_pdModel; }
    void setPdModel(std::shared_ptr<personDetail> pdModel);
    // The card a re-submission sent; kept, never shown (the card shown is the
    // one at the application's address).
    const gfx::ImagePtr& image() const { return m_image; }
    void setImage(gfx::ImagePtr image) { m_image = std::move(image); }

    // Pops back to the last sign-in screen on the stack; with none, nothing.
    void back(ui::Button& sender);

    // Outlets of the interface file; the view tree owns them. The outlet named
    // `phone` shows the weixin handle and `weixin` the phone number.
    std::weak_ptr<ui::Label> tishiLable;
    std::weak_ptr<ui::Label> name;
    std::weak_ptr<ui::Label> phone;
    std::weak_ptr<ui::Label> weixin;
    std::weak_ptr<ui::Label> positin;
    std::weak_ptr<ui::Label> jigou;
    std::weak_ptr<ui::Label> xian1, xian2, xian3, xian4, xian5;
    std::weak_ptr<ui::ImageView> cardview;

protected:
    reviewSecondVC();
    void loadView() override;
    void viewDidLoad() override;

private:
    void fillControls();

    std::shared_ptr<personDetail> m_pdModel;
    gfx::ImagePtr m_image;
    // The outlet "back" (the field name is taken by the action).
    std::weak_ptr<ui::Button> m_backButton;
};
