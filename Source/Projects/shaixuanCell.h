#pragma once
#include <memory>
#include "Graphics/Font.h"
#include "UI/CollectionViewCell.h"

class CustomLabel;

// A chip of the filter panel: a label with a chosen look (orange, white
// text) and a not-chosen look (white, dark text, grey border). The chip
// shows the look of its selected state, which the collection view keeps.
class shaixuanCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "zorvcollect";
    static constexpr gfx::Font kTextFont = gfx::Font::system(13);

    static std::shared_ptr<shaixuanCell> create(const gfx::Rect& frame = {});

    CustomLabel& lable() { return *m_lable; }

protected:
    explicit shaixuanCell(const gfx::Rect& frame);
    void layoutSubviews() override;
    void selectedStateDidChange() override;

private:
    void showLook();

    std::shared_ptr<CustomLabel> m_lable;
};
