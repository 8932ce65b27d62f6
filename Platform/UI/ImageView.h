#pragma once
#include <functional>
#include <memory>
#include <string>
#include "Graphics/Canvas.h"
#include "Graphics/Image.h"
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
    void setImage(gfx::ImagePtr image);
    gfx::ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(gfx::ContentMode mode);

    // Shows `placeholder` (no picture when null), then the picture at `url`
    // through net::ImageLoader::shared(); a failed load keeps the placeholder.
    // A later call, or the view's end, drops this load, so its picture never
    // lands here. `completion`, when given, gets the picture or nullptr.
    void setImageWithURL(const std::string& url, gfx::ImagePtr placeholder = nullptr,
                         std::function<void(gfx::ImagePtr image)> completion = {});

    // The image loader keeps its request for this view here: setting a new
    // request, or the view's end, drops the old one, which cancels it, so a
    // late picture never lands in a view that was given another address.
    void setPendingLoad(std::shared_ptr<void> request) { m_pendingLoad = std::move(request); }
    const std::shared_ptr<void>& pendingLoad() const { return m_pendingLoad; }

    gfx::Size sizeThatFits(gfx::Size size) const override;

protected:
    explicit ImageView(const gfx::Rect& frame);
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    gfx::ImagePtr m_image;
    gfx::ContentMode m_contentMode = gfx::ContentMode::ScaleToFill;
    std::shared_ptr<void> m_pendingLoad;
};

} // namespace ui
