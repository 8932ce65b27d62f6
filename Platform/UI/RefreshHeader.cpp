/*
 * Gives the shared refresh state machine the header's geometry, threshold, inset and texts. The
 * header sits just above the content origin. It counts as pulled once the content is dragged more
 * than its height past the resting top. It adds its height to the top inset only while refreshing.
 */
#include "UI/RefreshHeader.h"

#include "UI/ScrollView.h"

namespace ui {

std::shared_ptr<RefreshHeader> RefreshHeader::create(Handler handler)
{
    return std::shared_ptr<RefreshHeader>(new RefreshHeader(std::move(handler)));
}

gfx::Rect RefreshHeader::placement(const ScrollView& scrollView) const
{
    return {0, -kHeight, scrollView.bounds().width(), kHeight};
}

bool RefreshHeader::isPulledPastThreshold(const ScrollView& scrollView) const
{
    // Distance pulled below the resting top; with a top inset of 20 and an offset of -80, pulled
    // is 60, past the 54 threshold.
    double pulled = scrollView.minimumContentOffset().y - scrollView.contentOffset().y;
    return pulled > kHeight;
}

double RefreshHeader::insetFor(State state) const
{
    return state == State::Refreshing ? kHeight : 0;
}

void RefreshHeader::applyInset(ScrollView& scrollView, double change) const
{
    gfx::EdgeInsets inset = scrollView.contentInset();
    // Only the change is added, so other parts of the top inset stay as they are.
    inset.top += change;
    scrollView.setContentInset(inset);
}

std::string RefreshHeader::textFor(State state) const
{
    switch (state) {
    case State::Pulling:
        return "松手即可刷新";
    case State::Refreshing:
        return "正在刷新…";
    case State::Idle:
    case State::NoMoreData:
        break;
    }
    return "下拉刷新";
}

} // namespace ui
