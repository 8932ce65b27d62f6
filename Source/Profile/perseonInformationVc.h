#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Core/RequestGate.h"
#include "Core/filterMd.h"
#include "Foundation/NotificationCenter.h"
#include "Graphics/Image.h"
#include "Profile/ProfileDraft.h"
#include "UI/ImagePickerController.h"
#include "UI/TableView.h"
#include "UI/TextField.h"
#include "UI/ViewController.h"

namespace ui {
class ImageView;
}

// "个人资料": the signed-in user's profile by role (num 2: the project side's
// six rows, else the investor's nine). The portrait is taken with the camera
// or from the library, redrawn at 500 x 500 and uploaded at once, as the
// person's own act (an upload the server did not take puts the portrait
// back, and a failure is told as any tap's is); the organization and
// introduction are edited in perInfoChange, the city picked from the project
// dictionary, an e-mail entered while none is stored.
// "保存" sends the changed profile and, once the server accepted it, hands
// the portrait to the personal centre and leaves. Replies write only what
// the server confirmed into the stored user (StoredUserWriter).
class perseonInformationVc : public ui::ViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public ui::TextFieldDelegate,
                             public ui::ImagePickerControllerDelegate {
public:
    static std::shared_ptr<perseonInformationVc> create();
    // Draws in the background the glyphs of the texts its first showing sets
    // for the signed-in user. Main thread.
    static void prepareGlyphs();

    // Called after a save the server accepted, with the portrait the screen
    // shows (nullptr when it shows none).
    std::function<void(const gfx::ImagePtr& portrait)> block;
    void setBlock(std::function<void(const gfx::ImagePtr&)> completion) { block = std::move(completion); }
    long num = 0;
    void setNum(long value) { num = value; }
    gfx::ImagePtr imagehead;
    void setImagehead(gfx::ImagePtr image) { imagehead = std::move(image); }

    std::shared_ptr<ui::TextField> textfield;
    std::shared_ptr<ui::ImageView> headview;
    // The cities of the project dictionary, in the server's order.
    std::vector<filterMd> areaArray;

    // The save ("保存"), by layout; a tap while a save is in flight sends nothing.
    void personkeep() { save(); }
    void keep2() { save(); }
    void back();
    void getcitys();
    // Opens the city picker over the screen; nothing while no city is known.
    void pickerCity();
    void changeHead();
    // The picture redrawn over a square of `size` points at scale 1.
    static gfx::ImagePtr imageWithImage(const gfx::ImagePtr& image, gfx::Size size);

    // ui::TableViewDataSource
    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    // ui::TableViewDelegate
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // ui::TextFieldDelegate
    bool textFieldShouldReturn(ui::TextField& textField) override;
    // ui::ImagePickerControllerDelegate
    void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerInfo& info) override;
    // ui::Responder: a touch outside the controls ends the e-mail entry.
    void touchesEnded(const ui::Touch& touch) override;

    void keybordwillshow(const fnd::Notification& notification);
    void keybordwillhide(const fnd::Notification& notification);

protected:
    perseonInformationVc() = default;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    friend struct perseonInformationVcTestAccess;
    // Made on first use.
    std::shared_ptr<ui::TableView> tableView();
    const ProfileDraft& draft() const { return m_draft; }

    void save();
    void openEditor(ProfileRow row);
    void uploadPortrait(const gfx::ImagePtr& picked);
    void showPortrait();
    // Moves the table up so that `bottom` (in table coordinates) clears
    // `cover` points at the bottom of the view (the picker's sheet, the keyboard).
    void liftTableFor(double bottom, double cover);
    void dropTable();

    ProfileDraft m_draft;
    std::shared_ptr<ui::TableView> m_tableView;
    RequestGate m_saving;
    uint64_t m_uploads = 0;
    fnd::ObserverToken m_keyboardShows;
    fnd::ObserverToken m_keyboardHides;
};
