#pragma once
#include <functional>
#include <memory>
#include "UI/CollectionView.h"
#include "UI/Dismissible.h"
#include "UI/View.h"

class CustomLabel;
class FavoriteForm;

// The chip panel of the preference form: a backdrop as large as the form
// (translucent grey until the first "确定", clear from then on) holding, on
// the lower part of the screen, a white collection of the category's
// dictionary items under "取消", the category's title and "确定". A chip
// chooses or un-chooses its item in the form's model at once; "确定" keeps
// the choice and writes the row, "取消" or a touch on the backdrop beside the
// collection puts the choice back as it was at opening, and so does the
// desktop's Esc (ui::Dismissible). Out of sight, the backdrop waits 1.5 form
// heights below the form.
class FavoriteChoicePanel : public ui::View,
                            public ui::CollectionViewDataSource,
                            public ui::CollectionViewDelegate,
                            public ui::Dismissible {
public:
    // `form` is the form's model, shared with the form.
    static std::shared_ptr<FavoriteChoicePanel> create(const gfx::Rect& frame, std::shared_ptr<FavoriteForm> form);

    // After "确定": the form redraws the category's row.
    std::function<void()> onConfirm;

    void open(int category);
    void cancel();
    void confirm();
    bool isUp() const;
    // The chips again (the dictionary arrived, or the panel opened).
    void reloadChips();

    std::shared_ptr<ui::CollectionView> collection;
    // Made on first use with "选择领域".
    std::shared_ptr<CustomLabel> titlelable();

    // ui::CollectionViewDataSource
    long numberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElementOfKind(ui::CollectionView& collectionView,
                                                                                  const std::string& kind,
                                                                                  const ui::IndexPath& indexPath) override;
    // ui::CollectionViewDelegate
    void didSelectItemAtIndexPath(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;

    // ui::Responder: a touch on the backdrop beside the collection cancels.
    void touchesEnded(const ui::Touch& touch) override;

    // ui::Dismissible: "取消", while the panel is up.
    void dismiss() override;
    bool isDismissible() const override { return isUp(); }

protected:
    FavoriteChoicePanel(const gfx::Rect& frame, std::shared_ptr<FavoriteForm> form);

private:
    void build();
    void slide(bool up, double duration);
    void showChosenChips();

    std::shared_ptr<FavoriteForm> m_form;
    std::shared_ptr<CustomLabel> m_titlelable;
    // The category on show: 0-2, or -1 before the first opening.
    int m_category = -1;
};
