/*
 * Drives the banner carousel. setImageData stores the picture addresses, and drawView rebuilds a
 * three-page scroll view with a page control. reloadImage runs after every move: it steps the
 * current index in the direction the content moved, refills the three views around it, and snaps
 * back to the middle page. A repeating timer calls lunbo to animate one page right; a drag stops
 * the timer, and the end of the drag or of its deceleration restarts it.
 */
#include "Projects/scrollViewTool.h"

#include "Foundation/Memory.h"
#include "Foundation/Timer.h"
#include "Projects/webImageview.h"
#include "UI/PageControl.h"
#include "UI/ScrollView.h"
#include "UI/TapGestureRecognizer.h"

namespace {

constexpr gfx::Color kDotColor = gfx::Color::rgb(193, 219, 249);
constexpr gfx::Color kCurrentDotColor = gfx::Color::rgb(0, 150, 255);

} // namespace

std::shared_ptr<scrollViewTool> scrollViewTool::create(const gfx::Rect& frame)
{
    return std::shared_ptr<scrollViewTool>(new scrollViewTool(frame));
}

scrollViewTool::~scrollViewTool()
{
    // Invalidating here stops the run loop from firing the repeating timer after the carousel is
    // gone.
    stopTurning();
}

void scrollViewTool::setImageData(std::vector<std::string> addresses)
{
    // Any running timer stops first, even when the new list is too short to use.
    stopTurning();
    if (addresses.size() < 2)
        return;
    m_imageData = std::move(addresses);
    drawView();
    startTurning();
}

void scrollViewTool::drawView()
{
    // The subviews are copied first, since removeFromSuperview changes the list being walked.
    for (const auto& subview : std::vector<std::shared_ptr<ui::View>>(subviews()))
        subview->removeFromSuperview();
    const double width = bounds().width();
    const double height = bounds().height();
    m_scrollview = ui::ScrollView::create({0, 0, width, height});
    m_scrollview->setName("bannerCarousel");
    m_scrollview->setDelegate(fnd::weakRef(this));
    // Three pages wide, opened on the middle page.
    m_scrollview->setContentSize({3 * width, height});
    m_scrollview->setContentOffset({width, 0});
    m_scrollview->setPagingEnabled(true);
    m_scrollview->setShowsHorizontalScrollIndicator(false);
    m_scrollview->setShowsVerticalScrollIndicator(false);
    m_scrollview->setBounces(false);
    addSubview(m_scrollview);

    m_leftImageview = ui::ImageView::create({0, 0, width, height});
    m_centerImageview = webImageview::create({width, 0, width, height});
    m_centerImageview->setName("bannerPicture");
    m_centerImageview->addGestureRecognizer(
        ui::TapGestureRecognizer::create(fnd::weakRef(this), &scrollViewTool::loadweb));
    m_rigthImageview = ui::ImageView::create({2 * width, 0, width, height});
    for (const auto& view : {m_leftImageview, std::static_pointer_cast<ui::ImageView>(m_centerImageview), m_rigthImageview})
        m_scrollview->addSubview(view);

    m_pageControl = ui::PageControl::create();
    m_pageControl->setName("bannerPageControl");
    m_pageControl->setNumberOfPages(imageCount());
    m_pageControl->sizeToFit();
    // The dots sit centred across the width, three quarters of the way down.
    m_pageControl->setCenter({width * 0.5, height * 3 * 0.25});
    m_pageControl->setPageIndicatorTintColor(kDotColor);
    m_pageControl->setCurrentPageIndicatorTintColor(kCurrentDotColor);
    addSubview(m_pageControl);

    // With the offset on the middle page, reloadImage takes no step, so banner 0 shows with count
    // - 1 to its left and 1 to its right.
    m_currentImageindex = 0;
    reloadImage();
}

void scrollViewTool::showBanner(ui::ImageView& view, int32_t index)
{
    view.setImageWithURL(m_imageData[static_cast<size_t>(index)]);
}

void scrollViewTool::reloadImage()
{
    const double width = bounds().width();
    const double x = m_scrollview->contentOffset().x;
    const int32_t count = imageCount();
    // For 3 banners at index 2, a move right (x = 2·width) gives (2 + 1) % 3 = 0, and the side
    // views show 2 and 1. A move left from 0 gives (0 + 3 − 1) % 3 = 2. An offset still at width
    // leaves the index alone.
    if (x > width)
        m_currentImageindex = (m_currentImageindex + 1) % count;
    else if (x < width)
        m_currentImageindex = (m_currentImageindex + count - 1) % count;
    showBanner(*m_centerImageview, m_currentImageindex);
    showBanner(*m_leftImageview, (m_currentImageindex + count - 1) % count);
    showBanner(*m_rigthImageview, (m_currentImageindex + 1) % count);
    m_centerImageview->number = m_currentImageindex;
    m_scrollview->setContentOffset({width, 0});
    m_pageControl->setCurrentPage(m_currentImageindex);
}

void scrollViewTool::startTurning()
{
    // Fewer than two banners, or a timer that is already valid, start nothing, so repeated calls
    // never stack timers.
    if (imageCount() < 2 || isTurning())
        return;
    m_timer = fnd::Timer::schedule(duration, true, [weak = fnd::weakRef(this)](fnd::Timer&) {
        if (auto carousel = weak.lock())
            carousel->lunbo();
    }, fnd::RunLoop::Mode::Common);
}

void scrollViewTool::stopTurning()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

bool scrollViewTool::isTurning() const
{
    return m_timer && m_timer->isValid();
}

void scrollViewTool::lunbo()
{
    // A carousel out of sight (its list pushed away or signed out) rests.
    if (!window()) {
        stopTurning();
        return;
    }
    // Animated one page right; the move's end arrives in scrollViewDidEndScrollingAnimation.
    m_scrollview->setContentOffset({m_scrollview->contentOffset().x + bounds().width(), 0}, true);
}

void scrollViewTool::scrollViewWillEndDragging(ui::ScrollView&, gfx::Point, gfx::Point&)
{
    stopTurning();
}

void scrollViewTool::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate)
{
    // A drag that lifts on a page comes to rest here, with no deceleration to wait for.
    if (willDecelerate)
        return;
    reloadImage();
    startTurning();
}

void scrollViewTool::scrollViewDidEndDecelerating(ui::ScrollView&)
{
    reloadImage();
    startTurning();
}

void scrollViewTool::scrollViewDidEndScrollingAnimation(ui::ScrollView&)
{
    // Only the ring step happens here, because the repeating timer is still running.
    reloadImage();
}

void scrollViewTool::loadweb(ui::TapGestureRecognizer&)
{
    // m_centerImageview->number holds the index reloadImage last set; with no delegate left, the
    // tap does nothing.
    if (std::shared_ptr<scrollDelegate> delegate = m_delegate.lock())
        delegate->loadwebcurrindex(m_centerImageview->number);
}
