#include "UI/RefreshView.h"

#include <algorithm>

#include "UI/Label.h"
#include "UI/ScrollView.h"

namespace ui {

namespace {

constexpr gfx::Color kTextColor = gfx::Color::rgb(102, 102, 102);

} // namespace

RefreshView::RefreshView(Handler handler, double height)
    : View({0, 0, 0, height})
    , m_handler(std::move(handler))
    , m_height(height)
    , m_label(Label::create())
{
    m_label->setFont(gfx::Font::system(13));
    m_label->setTextColor(kTextColor);
    m_label->setTextAlignment(gfx::TextAlignment::Center);
    addSubview(m_label);
}

const std::string& RefreshView::stateText() const
{
    return m_label->text();
}

void RefreshView::attach(Key, ScrollView* scrollView)
{
    if (m_scrollView && m_appliedInset != 0)
        applyInset(*m_scrollView, -m_appliedInset);
    m_appliedInset = 0;
    m_scrollView = scrollView;
    // The label's text waits for the subclass, which is complete by now.
    m_label->setText(textFor(m_state));
    if (m_scrollView) {
        updateInset();
        m_scrollView->setNeedsLayout();
    }
}

void RefreshView::beginRefreshing()
{
    if (m_state == State::Refreshing || m_state == State::NoMoreData)
        return;
    std::shared_ptr<View> protect = shared_from_this();
    setState(State::Refreshing);
    // A copy: the handler may replace itself.
    Handler handler = m_handler;
    if (handler)
        handler();
}

void RefreshView::endRefreshing()
{
    if (m_state != State::Refreshing)
        return;
    setState(State::Idle);
}

void RefreshView::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    m_label->setText(textFor(state));
    updateInset();
}

void RefreshView::updateInset()
{
    if (!m_scrollView)
        return;
    double wanted = insetFor(m_state);
    if (wanted == m_appliedInset)
        return;
    double restingTop = m_scrollView->minimumContentOffset().y;
    applyInset(*m_scrollView, wanted - m_appliedInset);
    m_appliedInset = wanted;
    if (m_scrollView->isDragging())
        return;
    // Content resting at the top stays there, so a header that starts
    // refreshing comes into view; content left outside the new limits goes back.
    gfx::Point offset = m_scrollView->contentOffset();
    gfx::Point minimum = m_scrollView->minimumContentOffset();
    gfx::Point maximum = m_scrollView->maximumContentOffset();
    if (offset.y == restingTop)
        offset.y = minimum.y;
    gfx::Point inside{std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)};
    if (inside != m_scrollView->contentOffset())
        m_scrollView->setContentOffset(inside);
}

void RefreshView::scrollViewDidScroll(Key)
{
    if (!m_scrollView || m_state == State::Refreshing || m_state == State::NoMoreData)
        return;
    const ScrollView& scrollView = *m_scrollView;
    if (scrollView.isDragging() && !m_inDrag) {
        m_inDrag = true;
        m_startedInThisGesture = false;
    }
    bool byUser = scrollView.isDragging() || scrollView.isDecelerating();
    // Once per gesture: with short content the view stays in sight after a
    // quick reply, and would otherwise start again at every move of the finger
    // and once more when it lifts.
    if (byUser && !m_startedInThisGesture && startsWhenVisible(scrollView)) {
        m_startedInThisGesture = true;
        beginRefreshing();
        return;
    }
    if (!scrollView.isDragging())
        return;
    setState(isPulledPastThreshold(scrollView) ? State::Pulling : State::Idle);
}

void RefreshView::scrollViewWillEndDragging(Key)
{
    m_inDrag = false;
    if (!m_scrollView || m_state == State::Refreshing || m_state == State::NoMoreData)
        return;
    if (!m_startedInThisGesture && (m_state == State::Pulling || isPulledPastThreshold(*m_scrollView))) {
        m_startedInThisGesture = true;
        beginRefreshing();
    } else {
        setState(State::Idle);
    }
}

void RefreshView::scrollViewDidLayout(Key)
{
    if (!m_scrollView)
        return;
    setFrame(placement(*m_scrollView));
    m_label->setFrame({0, 0, frame().width(), m_height});
}

} // namespace ui
