#pragma once
#include <memory>
#include "UI/CollectionViewCell.h"

class CustomLabel;

// A cell of the arranging screens' time grid: a label as wide as the cell and
// 25 points high in its middle.
class timeMeetingCell : public ui::CollectionViewCell {
public:
    static std::shared_ptr<timeMeetingCell> create(const gfx::Rect& frame = {});

    std::shared_ptr<CustomLabel> lable;

protected:
    explicit timeMeetingCell(const gfx::Rect& frame);
    void layoutSubviews() override;
};
