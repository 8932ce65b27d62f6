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
class PageControl;
class ScrollView;
}

// The first-launch guide: three full-screen pictures to swipe through, a page
// indicator, and "立即体验" on the last picture. The application delegate lays
// its view over the window and lets it go when `block` runs.
class LoadNavigation : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    static std::shared_ptr<LoadNavigation> create();

    // Called once "立即体验" has stored the first-launch flag.
    std::function<void()> block;

    // The names of the guide's pictures, in page order.
    static const std::vector<std::string>& pictureNames();

    // Made on first use.
    const std::vector<gfx::ImagePtr>& imagesarray();
    const std::shared_ptr<ui::ScrollView>& scrollView();
    const std::shared_ptr<ui::PageControl>& pageControl();
    const std::shared_ptr<ui::Button>& action();

    // "立即体验": stores "LOADIMAGE" and calls `block`.
    void enterinto();

    // ui::ScrollViewDelegate
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    LoadNavigation() = default;
    void viewDidLoad() override;

private:
    std::vector<gfx::ImagePtr> m_imagesarray;
    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<ui::PageControl> m_pageControl;
    std::shared_ptr<ui::Button> m_action;
};
