#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Graphics/Image.h"
#include "UI/ScrollViewDelegate.h"
#include "UI/ViewController.h"

namespace ui {
class Button;
class ImageView;
class PageControl;
class ScrollView;
}

// The first-launch guide: three full-screen pictures to swipe through, a page
// indicator, and "立即体验" on the last picture. The application delegate lays
// its view over the window and lets it go when `block` runs.
//
// Drawing a picture takes longer than a frame, so only the first is drawn as
// the guide is made (launch prepares it during its pause); each page's
// neighbours are drawn on a background queue once it shows. A page swiped to
// before its picture came back gets it drawn at once.
class LoadNavigation : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    static std::shared_ptr<LoadNavigation> create();

    // Called once "立即体验" has stored the first-launch flag.
    std::function<void()> block;

    // The names of the guide's pictures, in page order.
    static const std::vector<std::string>& pictureNames();

    // The pictures in page order, made on first use: the first at once, the
    // others null until drawn.
    const std::vector<gfx::ImagePtr>& imagesarray();
    // Made on first use.
    const std::shared_ptr<ui::ScrollView>& scrollView();
    const std::shared_ptr<ui::PageControl>& pageControl();
    const std::shared_ptr<ui::Button>& action();

    // "立即体验": stores "LOADIMAGE" and calls `block`.
    void enterinto();

    // ui::ScrollViewDelegate
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    LoadNavigation() = default;
    void viewDidLoad() override;

private:
    // Draws the neighbours of `page` on a background queue, each once.
    void preparePicturesNear(long page);
    // Gives every page that shows a picture, drawing any missing one now.
    void fillVisiblePages();
    void setPicture(size_t page, gfx::ImagePtr picture);

    std::vector<gfx::ImagePtr> m_imagesarray;
    std::vector<bool> m_requested;
    std::vector<std::shared_ptr<ui::ImageView>> m_pages;
    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<ui::PageControl> m_pageControl;
    std::shared_ptr<ui::Button> m_action;
};
