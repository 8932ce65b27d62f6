#pragma once
#include <memory>
#include <string>
#include "Graphics/Color.h"
#include "UI/ScrollViewDelegate.h"
#include "UI/View.h"

namespace ui {
class Button;
class PageControl;
class ScrollView;
} // namespace ui
class ChatBarMoreView;

// What the extras panel reports, one operation per item. The panel calls an
// operation only when the delegate answers it (answers() says which).
class ChatBarMoreViewDelegate {
public:
    enum class Item { Photo, TakePicture, AudioCall, VideoCall };

    virtual ~ChatBarMoreViewDelegate() = default;
    virtual bool answers(Item) const { return false; }
    virtual void moreViewPhotoAction(ChatBarMoreView&) {}
    virtual void moreViewTakePicAction(ChatBarMoreView&) {}
    virtual void moreViewAudioCallAction(ChatBarMoreView&) {}
    virtual void moreViewVideoCallAction(ChatBarMoreView&) {}
};

// The chat input bar's extras panel: picture buttons for a picture from the
// library (captioned "图片") and the camera ("相机"), and for a one-to-one chat
// (type 0) a voice call and a video call without captions. The places are
// those of four 50-point items with five equal gaps across the width: the
// photo and camera take the first two, the voice call the fourth, and the
// video call starts a second row 70 points lower. The panel is 150 points
// high for a one-to-one chat and 50 otherwise. The input bar owns it; the
// delegate is held weakly.
class ChatBarMoreView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr long kPhotoTag = 1000;
    static constexpr long kTakePicTag = 1001;
    static constexpr long kAudioCallTag = 1003;
    static constexpr long kVideoCallTag = 1004;

    // `type` 0 one-to-one, anything else a group or room.
    static std::shared_ptr<ChatBarMoreView> create(const gfx::Rect& frame, long type);

    // Every panel made later starts with this background (white unless set).
    static void setDefaultBackgroundColor(gfx::Color color);

    gfx::Color moreViewBackgroundColor() const { return backgroundColor(); }
    void setMoreViewBackgroundColor(gfx::Color color) { setBackgroundColor(color); }
    void setDelegate(std::weak_ptr<ChatBarMoreViewDelegate> delegate) { m_delegate = std::move(delegate); }
    ChatBarMoreViewDelegate* delegate() const { return m_delegate.lock().get(); }

    // ui::ScrollViewDelegate
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    // Fields as the application names them.
    long type = 0;
    long maxIndex = 0;
    std::shared_ptr<ui::ScrollView> scrollview;
    std::shared_ptr<ui::PageControl> pageControl;
    std::shared_ptr<ui::Button> photoButton;
    std::shared_ptr<ui::Button> takePicButton;
    std::shared_ptr<ui::Button> locationButton; // never made
    std::shared_ptr<ui::Button> videoButton;    // never made
    std::shared_ptr<ui::Button> audioCallButton;
    std::shared_ptr<ui::Button> videoCallButton;

protected:
    ChatBarMoreView(const gfx::Rect& frame, long type);

private:
    void setupSubviews();
    std::shared_ptr<ui::Button> makeItem(gfx::Point origin, const char* picture, long tag);
    void addCaption(const ui::Button& item, const std::string& caption);
    void itemTapped(ui::Button& button);

    std::weak_ptr<ChatBarMoreViewDelegate> m_delegate;
};
