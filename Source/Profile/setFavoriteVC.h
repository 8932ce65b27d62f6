#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "Core/HouseLook.h"
#include "Core/NavigationBarLook.h"
#include "Core/RequestGate.h"
#include "Profile/FavoriteForm.h"
#include "UI/TableView.h"
#include "UI/TextField.h"
#include "UI/TextView.h"
#include "UI/ViewController.h"

class FavoriteChoicePanel;
class JYZTextView;
class amountTextView;

// "投资偏好": the investor's one preference (fields, rounds, regions, an amount
// range in 万 and a remark), loaded from and saved to the server. The views
// are drawn from `form` (FavoriteForm); the choice rows open the chip panel.
//
// Opened with num 1 by the home list (leaving shows the navigation bar) and
// with num 0 by the personal centre (leaving hides it and shows the tab bar);
// `block` runs after every save the server accepted.
class setFavoriteVC : public ui::ViewController,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate,
                      public ui::TextViewDelegate,
                      public ui::TextFieldDelegate {
public:
    static std::shared_ptr<setFavoriteVC> create();

    std::function<void()> block;
    void setBlock(std::function<void()> completion) { block = std::move(completion); }
    long num = 0;
    void setNum(long value) { num = value; }

    // "保存": sends the form as it stands; "setPreference" is recorded for every tap.
    // Only a form that read the stored preference is sent: while the load is
    // on its way the tap does nothing, and after a failed one it says why (a
    // refusal in its own words under "提示", no answer or a reply that tells
    // nothing as "网络连接失败，请稍后重试") and loads again whatever failed,
    // the preference and the dictionary of the choice panels.
    void keep();
    // The back item: leaves without saving.
    void back();
    // The title: ends editing.
    void jianpan();
    // Loads the stored preference, unless it has arrived or is on its way.
    void getFavorite();
    // Loads the choice panels' dictionary, unless it has arrived or is on its way.
    void getprojectDict();
    // Places the chip panel over the form, out of sight.
    void addCollectionview();
    // Rows 0-2 of the form: the chip panel for that category; a dictionary
    // that never arrived is asked for again, and its chips show when it comes.
    void openPanel(long row);

    std::shared_ptr<amountTextView> am();
    std::shared_ptr<JYZTextView> beizhutextview();
    // The chip panel's backdrop, made by addCollectionview.
    std::shared_ptr<FavoriteChoicePanel> backgroundview() const { return m_panel; }

    const FavoriteForm& form() const { return *m_form; }

    // ui::TableViewDataSource
    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    // ui::TableViewDelegate
    double heightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, long section) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // ui::TextViewDelegate: Return ends the remark's editing and is not inserted.
    bool shouldChangeTextInRange(ui::TextView& textView, ui::TextRange range, const std::string& text) override;
    void textViewDidChange(ui::TextView& textView) override;
    // ui::TextFieldDelegate (the amounts)
    bool shouldChangeCharactersInRange(ui::TextField& textField, ui::TextRange range,
                                       const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;
    // ui::Responder: a touch on the form ends editing (and cancels the panel).
    void touchesEnded(const ui::Touch& touch) override;

protected:
    setFavoriteVC() = default;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // Made on first use.
    std::shared_ptr<ui::TableView> tableView();
    void leave();
    // Puts the model's amounts and remark into their views where they differ.
    void showTypedValues();

    // Shared with the chip panel, which works on it too.
    std::shared_ptr<FavoriteForm> m_form = std::make_shared<FavoriteForm>();
    std::shared_ptr<FavoriteChoicePanel> m_panel;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<amountTextView> m_am;
    std::shared_ptr<JYZTextView> m_beizhutextview;
    RequestGate m_saving;
    RequestGate m_loadingFavorite;
    RequestGate m_loadingDictionary;
    // The stored preference was read (a record, or none): only then may a save replace it.
    bool m_favoriteArrived = false;
    // The last load of the preference was refused in these words.
    std::optional<std::string> m_favoriteRefusal;
    bool m_dictionaryArrived = false;
    // The form's own red, worn only while it shows.
    ScreenBarLook m_barLook{HouseColors::alternateBarRed};
};
