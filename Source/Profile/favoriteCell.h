#pragma once
#include <memory>
#include "UI/CollectionViewCell.h"

class CustomLabel;

// A chip of the preference panel: one dictionary item's name on white, or in
// white on orange while the item is chosen (the collection view's selection).
class favoriteCell : public ui::CollectionViewCell {
public:
    static std::shared_ptr<favoriteCell> create(const gfx::Rect& frame = {});

    // The chip's text; made anew by the panel each time it shows an item.
    std::shared_ptr<CustomLabel> namelable;
    void setNamelable(std::shared_ptr<CustomLabel> label);

protected:
    explicit favoriteCell(const gfx::Rect& frame);
    void selectedStateDidChange() override;

private:
    void showState();
};
