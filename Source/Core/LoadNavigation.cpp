/*
 * Builds the first-launch guide: a paging scroll view with one full-screen image view per picture
 * name, a page indicator over it, and a button placed on the last page. Only the first picture is
 * loaded when imagesarray() is first used. The other pictures load on the global queue as
 * neighbours of the page near the offset, and their results are posted to the main run loop, where
 * setPicture stores them in m_imagesarray and in the matching page view. m_requested makes sure
 * each picture is queued at most once. A page that becomes visible with no picture yet gets it
 * loaded on the spot. viewDidLoad must build the scroll view before calling preparePicturesNear,
 * because m_requested is sized by imagesarray().
 */
#include "Core/LoadNavigation.h"

#include "Core/HouseLook.h"
#include "Core/ScreenSize.h"
#include <algorithm>
#include <cmath>
#include "Foundation/DispatchQueue.h"
#include "Foundation/Memory.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/PageControl.h"
#include "UI/ScrollView.h"

namespace {

constexpr gfx::Color kOtherPageDot = gfx::Color::rgb(203, 203, 203);

gfx::Size screenSize()
{
    return screenBounds().size;
}

} // namespace

std::shared_ptr<LoadNavigation> LoadNavigation::create()
{
    return std::shared_ptr<LoadNavigation>(new LoadNavigation());
}

const std::vector<std::string>& LoadNavigation::pictureNames()
{
    // This list decides the page count, the content width and the number of dots.
    static const std::vector<std::string> names {"1", "2", "3xx"};
    return names;
}

const std::vector<gfx::ImagePtr>& LoadNavigation::imagesarray()
{
    // The vectors are sized only on the first call. The first picture is loaded synchronously and
    // marked as requested, so preparePicturesNear never queues it.
    if (m_imagesarray.empty()) {
        const std::vector<std::string>& names = pictureNames();
        m_imagesarray.resize(names.size());
        m_requested.assign(names.size(), false);
        m_imagesarray.front() = gfx::imageNamed(names.front());
        m_requested.front() = true;
    }
    return m_imagesarray;
}

void LoadNavigation::setPicture(size_t page, gfx::ImagePtr picture)
{
    // Whichever load fills a page first wins. A later background result for a page that was
    // already loaded synchronously is dropped.
    if (m_imagesarray[page])
        return;
    m_imagesarray[page] = picture;
    // A picture can arrive before scrollView() has made the page views. It is then only stored,
    // and scrollView() hands it to the view when the view is created.
    if (page < m_pages.size())
        m_pages[page]->setImage(std::move(picture));
}

void LoadNavigation::preparePicturesNear(long page)
{
    for (long neighbour : {page - 1, page + 1}) {
        // Out-of-range and already-requested pages are skipped. For example, page 0 queues only
        // page 1, and page 2 of three queues only page 1.
        if (neighbour < 0 || neighbour >= static_cast<long>(m_requested.size()) || m_requested[neighbour])
            continue;
        m_requested[neighbour] = true;
        const auto index = static_cast<size_t>(neighbour);
        // The name goes by value: the worker may still run while the process
        // ends, after the list of names is gone.
        fnd::DispatchQueue::global().async([weakSelf = fnd::weakRef(this), index, name = pictureNames()[index]] {
            gfx::ImagePtr picture = gfx::imageNamed(name);
            // The result goes back to the main thread, so the vectors and views are only touched
            // there. If the guide is gone by then, the picture is dropped.
            fnd::RunLoop::main().postFromAnyThread([weakSelf, index, picture] {
                if (auto self = weakSelf.lock())
                    self->setPicture(index, picture);
            });
        });
    }
}

void LoadNavigation::fillVisiblePages()
{
    const double width = screenSize().width;
    if (width <= 0 || m_pages.empty())
        return;
    // The offset is measured in page widths: an offset of 1.5 widths gives left = 1.5.
    const double left = m_scrollView->contentOffset().x / width;
    const long lastPage = static_cast<long>(m_pages.size()) - 1;
    // With left = 1.5, first is 1 and last is ceil(2.5) − 1 = 2, the two pages partly on screen.
    // At exactly left = 1, both first and last are 1.
    const long first = std::clamp(static_cast<long>(std::floor(left)), 0L, lastPage);
    const long last = std::clamp(static_cast<long>(std::ceil(left + 1)) - 1, 0L, lastPage);
    for (long page = first; page <= last; ++page) {
        const auto index = static_cast<size_t>(page);
        // A visible page with no picture is loaded now on the main thread. Marking it as requested
        // stops a background load from being queued for it later.
        if (!m_imagesarray[index]) {
            m_requested[index] = true;
            setPicture(index, gfx::imageNamed(pictureNames()[index]));
        }
    }
    // The nearest page is chosen here, so left = 1.5 rounds to page 2 and its neighbours are
    // prepared.
    preparePicturesNear(std::clamp(std::lround(left), 0L, lastPage));
}

const std::shared_ptr<ui::ScrollView>& LoadNavigation::scrollView()
{
    if (m_scrollView)
        return m_scrollView;
    const gfx::Size size = screenSize();
    m_scrollView = ui::ScrollView::create({0, 0, size.width, size.height});
    m_scrollView->setName("scrollView");
    m_scrollView->setBounces(false);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(true);
    const auto& pictures = imagesarray();
    // The content is one screen width per picture, so paging moves by whole pictures.
    m_scrollView->setContentSize({size.width * static_cast<double>(pictures.size()), size.height});
    for (size_t index = 0; index < pictures.size(); ++index) {
        auto page = ui::ImageView::create({size.width * static_cast<double>(index), 0, size.width, size.height});
        page->setName("guidePage" + std::to_string(index));
        page->setBackgroundColor(gfx::Color::brown());
        // A page whose picture is not loaded yet gets a null image and shows its brown background
        // until setPicture fills it.
        page->setImage(pictures[index]);
        m_scrollView->addSubview(page);
        m_pages.push_back(std::move(page));
    }
    m_scrollView->setDelegate(fnd::weakRef(this));
    return m_scrollView;
}

const std::shared_ptr<ui::PageControl>& LoadNavigation::pageControl()
{
    if (m_pageControl)
        return m_pageControl;
    const gfx::Size size = screenSize();
    m_pageControl = ui::PageControl::create({0, 0, size.width / 2, 29});
    m_pageControl->setName("pageControl");
    // The indicator is centred 30 points above the button's centre height.
    m_pageControl->setCenter({size.width / 2, size.height * 9 / 10 - 30});
    m_pageControl->setBackgroundColor(gfx::Color::clear());
    m_pageControl->setPageIndicatorTintColor(kOtherPageDot);
    m_pageControl->setCurrentPageIndicatorTintColor(HouseColors::themeRed);
    m_pageControl->setNumberOfPages(static_cast<long>(imagesarray().size()));
    m_pageControl->setCurrentPage(0);
    return m_pageControl;
}

const std::shared_ptr<ui::Button>& LoadNavigation::action()
{
    if (m_action)
        return m_action;
    const gfx::Size size = screenSize();
    m_action = ui::Button::create(ui::ButtonType::Custom, {0, 0, size.width / 2, 30});
    m_action->setName("action");
    // The centre x of 2.5 widths is the middle of page index 2, the third page.
    m_action->setCenter({size.width * 2.5, size.height * 9 / 10});
    m_action->setBackgroundColor(HouseColors::themeRed);
    m_action->setCornerRadius(3);
    m_action->setMasksToBounds(true);
    m_action->setTitle("立即体验");
    // The button holds only a weak reference, so it does not keep the guide alive.
    m_action->addAction([weakSelf = fnd::weakRef(this)](ui::Button&) {
        if (auto self = weakSelf.lock())
            self->enterinto();
    });
    return m_action;
}

void LoadNavigation::viewDidLoad()
{
    view()->addSubview(scrollView());
    view()->addSubview(pageControl());
    // On the scroll view, so that it moves with the pages and shows on the last.
    scrollView()->addSubview(action());
    // Loads page 1 in the background while page 0 is shown.
    preparePicturesNear(0);
}

void LoadNavigation::enterinto()
{
    // The block lets the guide go; stay alive until it returns.
    auto protect = fnd::strongRef(this);
    // The flag is stored before the block runs, so it is already set by the time the guide is let
    // go.
    fnd::UserDefaults::standard().setObject("YES", "LOADIMAGE");
    if (block) {
        // The block runs from a copy, so it keeps running even if `block` is reassigned during the
        // call.
        auto callback = block;
        callback();
    }
}

void LoadNavigation::scrollViewDidScroll(ui::ScrollView&)
{
    fillVisiblePages();
}

void LoadNavigation::scrollViewDidEndDecelerating(ui::ScrollView& scrollView)
{
    const double width = screenSize().width;
    if (width <= 0)
        return;
    // This relies on pageControl() having run, as viewDidLoad does. After paging, the offset is a
    // whole number of widths, so an offset of 2 widths gives page 2.
    m_pageControl->setCurrentPage(static_cast<long>(scrollView.contentOffset().x / width));
}
