#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include "UI/CollectionViewCell.h"

class CustomLabel;

// A cell of the arranging screens' day grid: a round label 32 points across in
// its middle. `index` is the position of the offered-day entry of the day it
// shows, if any.
class DayMeetingCell : public ui::CollectionViewCell {
public:
    static std::shared_ptr<DayMeetingCell> create(const gfx::Rect& frame = {});

    std::shared_ptr<CustomLabel> lable;
    std::optional<size_t> index;

protected:
    explicit DayMeetingCell(const gfx::Rect& frame);
    void layoutSubviews() override;
};
