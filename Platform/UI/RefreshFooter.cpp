#include "UI/RefreshFooter.h"

#include <algorithm>
#include "UI/ScrollView.h"

namespace ui {

namespace {

// How far the content's end has been pulled up past the point where it rests.
double pullPastEnd(const ScrollView& scrollView)
{
    return scrollView.contentOffset().y - scrollView.maximumContentOffset().y;
}

bool isAboveRest(const ScrollView& scrollView)
{
    return scrollView.contentOffset().y > scrollView.minimumContentOffset().y;
}

} // namespace

std::shared_ptr<RefreshFooter> RefreshFooter::create(Handler handler, Kind kind)
{
    return std::shared_ptr<RefreshFooter>(new RefreshFooter(std::move(handler), kind));
}

void RefreshFooter::endRefreshingWithNoMoreData()
{
    setState(State::NoMoreData);
}

void RefreshFooter::resetNoMoreData()
{
    if (state() == State::NoMoreData)
        setState(State::Idle);
}

gfx::Rect RefreshFooter::placement(const ScrollView& scrollView) const
{
    // Under content shorter than the scroll view the footer waits just below
    // the visible area: a short list shows no load-more line until the user
    // pulls it up.
    const gfx::EdgeInsets inset = scrollView.contentInset();
    double visibleBottom = scrollView.bounds().height() - inset.top - inset.bottom + insetFor(state());
    return {0, std::max(scrollView.contentSize().height, visibleBottom), scrollView.bounds().width(), kHeight};
}

bool RefreshFooter::isPulledPastThreshold(const ScrollView& scrollView) const
{
    double needed = m_kind == Kind::Back ? kHeight : 0;
    return isAboveRest(scrollView) && pullPastEnd(scrollView) > needed;
}

bool RefreshFooter::startsWhenVisible(const ScrollView& scrollView) const
{
    return m_kind == Kind::Auto && isAboveRest(scrollView) && pullPastEnd(scrollView) >= 0;
}

double RefreshFooter::insetFor(State state) const
{
    // The auto footer always has its place below the last row.
    if (m_kind == Kind::Auto)
        return kHeight;
    return state == State::Refreshing ? kHeight : 0;
}

void RefreshFooter::applyInset(ScrollView& scrollView, double change) const
{
    gfx::EdgeInsets inset = scrollView.contentInset();
    inset.bottom += change;
    scrollView.setContentInset(inset);
}

std::string RefreshFooter::textFor(State state) const
{
    switch (state) {
    case State::Pulling:
        return "松手加载更多";
    case State::Refreshing:
        return "正在加载…";
    case State::NoMoreData:
        return "已经到底了";
    case State::Idle:
        break;
    }
    return "上拉加载更多";
}

} // namespace ui
