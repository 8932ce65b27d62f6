#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "UI/ScrollViewDelegate.h"
#include "UI/View.h"

namespace fnd {
class Timer;
}
namespace ui {
class ImageView;
class PageControl;
class ScrollView;
class TapGestureRecognizer;
} // namespace ui
class webImageview;

// Told which banner was tapped (its place in the banner list).
class scrollDelegate {
public:
    virtual ~scrollDelegate() = default;
    virtual void loadwebcurrindex(long index) = 0;
};

// The banner carousel: two or more banner pictures in a ring of three views
// on a paging scroll view, with a page control, turning one banner every
// `duration` seconds (in the common run-loop modes, so it turns while the list
// scrolls). A drag holds it; it turns again `duration` seconds after the drag
// comes to rest. The ring, between moves:
//
//   left view     banner (current + count - 1) % count
//   middle view   banner current  (its `number`; the page control's page)
//   right view    banner (current + 1) % count
//
// The timer holds the carousel only weakly and stops when the carousel finds
// itself out of a window; startTurning() (the home list, when it appears) turns
// it again.
class scrollViewTool : public ui::View, public ui::ScrollViewDelegate {
public:
    static std::shared_ptr<scrollViewTool> create(const gfx::Rect& frame);
    ~scrollViewTool() override;

    // Builds the views for the banners' picture addresses and starts turning.
    // Fewer than two addresses build nothing (one banner shows without a carousel).
    void setImageData(std::vector<std::string> addresses);
    void setDelegate(std::weak_ptr<scrollDelegate> delegate) { m_delegate = std::move(delegate); }

    void startTurning();
    void stopTurning();
    bool isTurning() const;

    int32_t currentImageindex() const { return m_currentImageindex; }
    int32_t imageCount() const { return static_cast<int32_t>(m_imageData.size()); }
    double duration = 2.0;

    // ui::ScrollViewDelegate
    void scrollViewWillEndDragging(ui::ScrollView& scrollView, gfx::Point velocity, gfx::Point& target) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

protected:
    explicit scrollViewTool(const gfx::Rect& frame) : ui::View(frame) {}

private:
    void drawView();
    void showBanner(ui::ImageView& view, int32_t index);
    // The ring step at the end of every move; the content returns to the middle page.
    void reloadImage();
    void lunbo();
    void loadweb(ui::TapGestureRecognizer& recognizer);

    std::vector<std::string> m_imageData;
    int32_t m_currentImageindex = 0;
    std::weak_ptr<scrollDelegate> m_delegate;
    std::shared_ptr<ui::ScrollView> m_scrollview;
    std::shared_ptr<ui::PageControl> m_pageControl;
    std::shared_ptr<ui::ImageView> m_leftImageview;
    std::shared_ptr<ui::ImageView> m_rigthImageview;
    std::shared_ptr<webImageview> m_centerImageview;
    std::shared_ptr<fnd::Timer> m_timer;
};
