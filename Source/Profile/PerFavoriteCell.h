#pragma once
#include <memory>
#include <string>
#include "UI/TableViewCell.h"

namespace ui {
class ImageView;
}
class CustomLabel;

// A choice row of the preference form: the category on the left, the chosen
// names in orange on the right, an arrow at the end. The row as a whole takes
// the tap; the arrow has no action of its own.
class PerFavoriteCell : public ui::TableViewCell {
public:
    static std::shared_ptr<PerFavoriteCell> create(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                                   const std::string& reuseIdentifier = {});

    const std::string& str() const { return m_str; }
    // Shows `text` on the left and puts the three views into the content view.
    void setStr(const std::string& text);

    // Made on first use.
    std::shared_ptr<CustomLabel> leftLable();
    std::shared_ptr<CustomLabel> rightLable();
    std::shared_ptr<ui::ImageView> acationImage();

protected:
    PerFavoriteCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
    void layoutSubviews() override;

private:
    std::string m_str;
    std::shared_ptr<CustomLabel> m_leftLable;
    std::shared_ptr<CustomLabel> m_rightLable;
    std::shared_ptr<ui::ImageView> m_acationImage;
};
