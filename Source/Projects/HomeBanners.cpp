/*
 * Fetches the banners, keeps them in reply order and puts the table header in place. One banner
 * becomes a tappable picture; two or more become a carousel whose delegate is this object. Taps
 * either open a link through the application or push a banner page on the screen's navigation
 * controller. The screen and the table are held weakly, while the request callback holds this
 * object strongly until the reply arrives. That is why it must come from create().
 */
#include "Projects/HomeBanners.h"

#include <cmath>
#include <string>
#include "Core/ScreenRequest.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Foundation/Memory.h"
#include "Projects/bannerMd.h"
#include "Projects/bannerWeb.h"
#include "Projects/webImageview.h"
#include "UI/Application.h"
#include "UI/NavigationController.h"
#include "UI/TableView.h"
#include "UI/TapGestureRecognizer.h"
#include "UI/ViewController.h"

namespace {

constexpr double kFallbackAspect = 2.5;

} // namespace

// Say the screen is 375 wide and the picture 750x300: the height is 300*375/750 = 150. A 0x0
// picture gives 375/2.5 = 150. A NaN screen width gives 0x0.
gfx::Size bannerHeaderSize(double screenWidth, int32_t width, int32_t height)
{
    double headerWidth = std::isfinite(screenWidth) && screenWidth > 0 ? screenWidth : 0;
    if (width <= 0 || height <= 0)
        return {headerWidth, headerWidth / kFallbackAspect};
    return {headerWidth, static_cast<double>(height) * headerWidth / static_cast<double>(width)};
}

std::shared_ptr<HomeBanners> HomeBanners::create(ui::ViewController& screen, std::shared_ptr<ui::TableView> table)
{
    // The constructor is private, so make_shared cannot reach it. The object must be owned by a
    // shared_ptr because postBannerData() calls shared_from_this().
    return std::shared_ptr<HomeBanners>(new HomeBanners(screen, std::move(table)));
}

HomeBanners::HomeBanners(ui::ViewController& screen, std::shared_ptr<ui::TableView> table)
    : m_screen(screen.weak_from_this())
    , m_table(table)
{
}

void HomeBanners::postBannerData()
{
    std::shared_ptr<ui::ViewController> screen = m_screen.lock();
    if (!screen)
        return;
    auto self = shared_from_this();
    // The lambda captures self, which keeps this object alive until the reply is handled.
    ZVUser::getBannerWithblock(ScreenRequest(*screen).withoutFailureAlert().acceptingEveryReply().onSuccess(
        [self](const fnd::Value& reply) { self->applyBanners(reply); }));
}

void HomeBanners::applyBanners(const fnd::Value& reply)
{
    if (fnd::intValue(fnd::at(reply, "retCode")) != 1)
        return;
    // Old banners are cleared first. A retCode-1 reply without banners leaves the list empty and
    // the current header unchanged.
    m_imageData.clear();
    const fnd::Value& banners = fnd::at(reply, "data", "banners");
    std::vector<std::string> addresses;
    for (const fnd::Value& entry : banners.is_array() ? banners : fnd::Value::array()) {
        auto banner = std::make_shared<bannerMd>();
        banner->setValuesForKeysWithDictionary(entry);
        // The addresses follow m_imageData's order, so a carousel index picks the matching banner
        // in loadwebcurrindex().
        addresses.push_back(banner->imageUrl);
        m_imageData.push_back(std::move(banner));
    }
    std::shared_ptr<ui::TableView> table = m_table.lock();
    if (m_imageData.empty() || !table)
        return;
    const bannerMd& first = *m_imageData.front();
    // Only the first banner's size shapes the header, for one picture or for many.
    gfx::Size size = bannerHeaderSize(screenWidth(), first.width, first.height);
    gfx::Rect frame{0, 0, size.width, size.height};
    if (m_imageData.size() == 1) {
        auto picture = webImageview::create(frame);
        picture->setName("bannerPicture");
        picture->setImageWithURL(first.imageUrl);
        picture->addGestureRecognizer(ui::TapGestureRecognizer::create(fnd::weakRef(this), &HomeBanners::lookimage));
        // The carousel is dropped, so carousel() returns null while a single picture is shown.
        m_carousel.reset();
        table->setTableHeaderView(std::move(picture));
        return;
    }
    m_carousel = scrollViewTool::create(frame);
    m_carousel->setImageData(std::move(addresses));
    m_carousel->setDelegate(fnd::weakRef(this));
    table->setTableHeaderView(m_carousel);
}

void HomeBanners::loadwebcurrindex(long index)
{
    // An index outside the stored banners does nothing.
    if (index < 0 || index >= static_cast<long>(m_imageData.size()))
        return;
    const bannerMd& banner = *m_imageData[static_cast<size_t>(index)];
    long redirectType = fnd::intValue(fnd::Value(banner.redirectType));
    if (redirectType == 1)
        ui::Application::shared().openURL(banner.url);
    else if (redirectType == 2)
        openInPage(banner);
}

void HomeBanners::lookimage(ui::TapGestureRecognizer&)
{
    if (!m_imageData.empty())
        openInPage(*m_imageData.front());
}

void HomeBanners::openInPage(const bannerMd& banner)
{
    std::shared_ptr<ui::ViewController> screen = m_screen.lock();
    ui::NavigationController* navigation = screen ? screen->navigationController() : nullptr;
    // Without a screen or a navigation controller, the tap does nothing.
    if (!navigation)
        return;
    auto page = bannerWeb::create();
    page->setUrl(banner.url);
    page->setName(banner.name);
    page->setHidesBottomBarWhenPushed(true);
    navigation->push(std::move(page), true);
}
