#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "Foundation/Value.h"
#include "Graphics/Geometry.h"
#include "Projects/scrollViewTool.h"

class bannerMd;
namespace ui {
class TableView;
class TapGestureRecognizer;
class ViewController;
} // namespace ui

// The banner strip at the head of the home list: asks for the banners once,
// makes the table's header (none, one picture, or the carousel for two or
// more) and opens a tapped banner's link. Owned by the home list.
class HomeBanners : public scrollDelegate, public std::enable_shared_from_this<HomeBanners> {
public:
    static std::shared_ptr<HomeBanners> create(ui::ViewController& screen, std::shared_ptr<ui::TableView> table);

    // "/user/getBanner.json"; only a reply with "retCode" 1 is taken, anything else is ignored quietly.
    void postBannerData();

    // A tap on the carousel: redirectType 1 opens the link outside the
    // application, 2 in the banner page, anything else nothing.
    void loadwebcurrindex(long index) override;
    // A tap on the single banner: the banner page, whatever its redirectType.
    void lookimage(ui::TapGestureRecognizer& recognizer);

    // The banners of the last reply, in reply order.
    const std::vector<std::shared_ptr<bannerMd>>& imageData() const { return m_imageData; }
    // The carousel shown, if any; the home list turns it when it appears.
    scrollViewTool* carousel() const { return m_carousel.get(); }

private:
    HomeBanners(ui::ViewController& screen, std::shared_ptr<ui::TableView> table);
    void applyBanners(const fnd::Value& reply);
    void openInPage(const bannerMd& banner);

    std::weak_ptr<ui::ViewController> m_screen;
    std::weak_ptr<ui::TableView> m_table;
    std::vector<std::shared_ptr<bannerMd>> m_imageData;
    std::shared_ptr<scrollViewTool> m_carousel;
};

// The header for banners whose first picture is `width` x `height` pixels on
// a screen `screenWidth` points wide: that picture's shape at full width.
// Without a usable size (zero, negative or absent) it is 2.5 : 1, so the
// header never has a size that is not finite or below zero.
gfx::Size bannerHeaderSize(double screenWidth, int32_t width, int32_t height);
