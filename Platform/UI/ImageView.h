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
    // through net::ImageLoader::shared(), decoded off the main thread and
    // reduced to the pixels this view shows (the screen's, while it has no
    // size); a failed load keeps the placeholder. A later call, setImage(),
    // or the view's end drops this load, so its picture never lands here.
    // `completion`, when given, gets the picture or nullptr, once. When the
    // view grows past what its picture was made for, the picture is loaded
    // again for the new size, quietly.
    void setImageWithURL(const std::string& url, gfx::ImagePtr placeholder = nullptr,
                         std::function<void(gfx::ImagePtr image)> completion = {});
    // The same for a picture file of this client's own (a chat picture being
    // sent), never for an address from a server.
    void setImageWithFile(const std::string& path, gfx::ImagePtr placeholder = nullptr,
                          std::function<void(gfx::ImagePtr image)> completion = {});

    gfx::Size sizeThatFits(gfx::Size size) const override;

protected:
    explicit ImageView(const gfx::Rect& frame);
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    void layoutSubviews() override;
    // A picture that fills by aspect, or is centred, may spill over the bounds.
    gfx::Rect drawingBounds() const override;

private:
    // Where a loaded picture comes from.
    struct Source {
        std::string text; // an address, or a path
        bool isFile = false;
    };

    // Shows the picture without touching the pending load.
    void showImage(gfx::ImagePtr image);
    void setImageFrom(Source source, gfx::ImagePtr placeholder, std::function<void(gfx::ImagePtr)> completion);
    void startLoad();
    // The device pixels the picture is shown in, for the loader.
    gfx::PixelBox pixelBoxShown() const;

    gfx::ImagePtr m_image;
    gfx::ContentMode m_contentMode = gfx::ContentMode::ScaleToFill;
    // The picture at the size it is drawn, kept between frames.
    gfx::ScaledImageCache m_scaled;
    // The loaded picture's source (empty text: none), the pixels it was
    // asked for, and the caller's completion until the first load ends.
    Source m_source;
    gfx::PixelBox m_sourceBox;
    std::function<void(gfx::ImagePtr)> m_sourceCompletion;
    bool m_awaitingPicture = false;
    // The image loader's request: dropping it cancels the load.
    std::shared_ptr<void> m_pendingLoad;
};

} // namespace ui
