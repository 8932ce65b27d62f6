#pragma once
#include <memory>
#include "Core/RequestGate.h"
#include "Foundation/Value.h"
#include "Graphics/Image.h"
#include "UI/ImagePickerController.h"
#include "UI/TextField.h"
#include "UI/ViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class TapGestureRecognizer;
} // namespace ui
class personDetail;

// "审核失败": a refused investor application in editable fields with its
// business card, sent again with the registration action once something was
// changed. Pushed by the sign-in screen; its fixed controls come from its
// interface file. A re-submitted application opens the review screen.
class failVC : public ui::ViewController,
               public ui::TextFieldDelegate,
               public ui::ImagePickerControllerDelegate {
public:
    static std::shared_ptr<failVC> create();

    // The refused application; set before the view loads.
    const std::shared_ptr<personDetail>& pdModel() const { return m_pdModel; }
    void setPdModel(std::shared_ptr<personDetail> pdModel);

    // The submit button: sends the application again once, if it was changed.
    void tijiao(ui::Button& sender);
    // The screen's own back button.
    void fanhui(ui::Button& sender);
    // Taps on the card box and on the page.
    void getimages(ui::TapGestureRecognizer& tap);
    void tapUiscrollView(ui::TapGestureRecognizer& tap);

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

    // The edit flag: yes once a field has started editing or a new card was chosen.
    bool x = false;

    // Outlets of the interface file; the view tree owns them.
    std::weak_ptr<ui::Label> headlable;
    std::weak_ptr<ui::TextField> name;
    std::weak_ptr<ui::TextField> jigoou;
    std::weak_ptr<ui::TextField> positon;
    std::weak_ptr<ui::TextField> phone;
    std::weak_ptr<ui::TextField> weixin;
    std::weak_ptr<ui::ImageView> cardview;
    std::weak_ptr<ui::Button> back;
    std::weak_ptr<ui::Label> xian1, xian2, xian3, xian4, xian5;
    std::weak_ptr<ui::ScrollView> mainScrollView;
    // A newly chosen card, laid inside the card box; it takes the taps on the box.
    std::shared_ptr<ui::ImageView> bussinimage;

protected:
    failVC();
    void loadView() override;
    void viewDidLoad() override;

private:
    void loadCard();
    void showNewCard(const gfx::ImagePtr& picture);
    void markEdited();
    void endEditing();

    std::shared_ptr<personDetail> m_pdModel;
    RequestGate m_submitGate;
    // The outlet "tijiao" (the field name is taken by the action).
    std::weak_ptr<ui::Button> m_tijiaoButton;
};
