#pragma once
#include <memory>
#include <string>
#include <vector>
#include "UI/CollectionViewDataSource.h"
#include "UI/TextField.h"
#include "UI/ViewController.h"

class CustomTextfield;
namespace ui {
class Button;
class CollectionView;
class TapGestureRecognizer;
} // namespace ui

// The investor's project search: a search field in the navigation bar and the
// signed-in user's history as chips. A search, typed or from a chip, opens
// the results for its keyword. It sends no request itself.
class searchProjectVC : public ui::ViewController,
                        public ui::TextFieldDelegate,
                        public ui::CollectionViewDataSource,
                        public ui::CollectionViewDelegate {
public:
    static std::shared_ptr<searchProjectVC> create();

    // The left item: back to the home list.
    void back();
    // The magnifier; the return key does the same and also ends editing.
    void search();
    // The history header's "清空".
    void clearalldata(ui::Button& sender);

    // ui::TextFieldDelegate
    void textFieldDidBeginEditing(ui::TextField& textField) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;
    // ui::CollectionViewDataSource
    long numberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElementOfKind(ui::CollectionView& collectionView,
                                                                                  const std::string& kind,
                                                                                  const ui::IndexPath& indexPath) override;
    // ui::CollectionViewDelegate
    void didSelectItemAtIndexPath(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    gfx::Size sizeForItemAtIndexPath(ui::CollectionView& collectionView, const ui::CollectionViewFlowLayout& layout,
                                     const ui::IndexPath& indexPath) override;

protected:
    searchProjectVC() = default;
    void viewDidLoad() override;

private:
    ui::CollectionView& collectview();
    void showHistory();
    void removeOverlay();
    void dismissEditing(ui::TapGestureRecognizer& recognizer);
    // The search steps; false when the field is empty.
    bool runSearch();
    void openResults(const std::string& keyword, bool animated);
    std::string historyOwner() const;

    std::shared_ptr<CustomTextfield> m_textField;
    std::shared_ptr<ui::View> m_backview;
    std::shared_ptr<ui::CollectionView> m_collectview;
    std::vector<std::string> m_searcharray;
};
