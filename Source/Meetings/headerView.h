#pragma once
#include <memory>
#include "UI/View.h"

// The column header of the offered-times editor, orange with white texts:
// "日期", "城市", and for each part of the day its name over its hours.
class headerView : public ui::View {
public:
    static constexpr double kHeight = 62;

    static std::shared_ptr<headerView> create(double width);

protected:
    explicit headerView(double width);
};
