#pragma once
#include <functional>
#include <memory>
#include <string>
#include "Graphics/Canvas.h"
#include "Graphics/Image.h"
#include "Graphics/ScaledImageCache.h"
#include "UI/View.h"

// Shows one picture in its frame according to its content mode. Takes no
// touches unless told to (a tap recogniser needs that).
namespace ui {

class ImageView : public View {
public:
    static std::shared_ptr<ImageView> create(const gfx::Rect& frame = {});
    // A named picture from the application's images (gfx::imageNamed).
    static std::shared_ptr<ImageView> createNamed(const std::string& name, const gfx::Rect& frame = {});

    const gfx::ImagePtr& image() const { return m_image; }
    // Also drops a load from an address still pending, so a reused cell never
    // gets the picture of the row it showed before.
    void setImage(gfx::ImagePtr image);
    gfx::ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(gfx::ContentMode mode);

    // Shows `placeholder` (no picture when null), then the picture at `url`
    // through net::ImageLoader::shared(); a failed load keeps the placeholder.
    // A later call, setImage(), or the view's end drops this load, so its
    // picture never lands here. `completion`, when given, gets the picture or
    // nullptr.
    void setImageWithURL(const std::string& url, gfx::ImagePtr placeholder = nullptr,
                         std::function<void(gfx::ImagePtr image)> completion = {});

    gfx::Size sizeThatFits(gfx::Size size) const override;

protected:
    explicit ImageView(const gfx::Rect& frame);
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    // A picture that fills by aspect, or is centred, may spill over the bounds.
    gfx::Rect drawingBounds() const override;

private:
    // Shows the picture without touching the pending load.
    void showImage(gfx::ImagePtr image);

    gfx::ImagePtr m_image;
    gfx::ContentMode m_contentMode = gfx::ContentMode::ScaleToFill;
    // The picture at the size it is drawn, kept between frames.
    gfx::ScaledImageCache m_scaled;
    // The image loader's request: dropping it cancels the load.
    std::shared_ptr<void> m_pendingLoad;
};

} // namespace ui
