// ImageView's loading from an address or a file of its own, apart from the
// rest of the view so that only this part depends on the image loader.
#include "UI/ImageView.h"

#include <algorithm>
#include <cmath>
#include "Net/ImageLoader.h"
#include "UI/Screen.h"

namespace ui {

namespace {

int devicePixels(double points, double scale)
{
    const double pixels = std::ceil(points * scale - 1e-6);
    return std::isfinite(pixels) ? static_cast<int>(std::clamp(pixels, 1.0, static_cast<double>(gfx::kMaxPixelSide)))
                                 : gfx::kMaxPixelSide;
}

// Whether `image` has the pixels `box` needs: enough to cover it when the
// picture fills it, enough along one side when it fits.
bool covers(const gfx::Image& image, const gfx::PixelBox& box)
{
    const bool across = image.pixelWidth() >= box.width;
    const bool down = image.pixelHeight() >= box.height;
    return box.fills ? across && down : across || down;
}

} // namespace

void ImageView::setImageWithURL(const std::string& url, gfx::ImagePtr placeholder,
                                std::function<void(gfx::ImagePtr)> completion)
{
    setImageFrom({url, false}, std::move(placeholder), std::move(completion));
}

void ImageView::setImageWithFile(const std::string& path, gfx::ImagePtr placeholder,
                                 std::function<void(gfx::ImagePtr)> completion)
{
    setImageFrom({path, true}, std::move(placeholder), std::move(completion));
}

void ImageView::setImageFrom(Source source, gfx::ImagePtr placeholder, std::function<void(gfx::ImagePtr)> completion)
{
    m_pendingLoad.reset();
    showImage(std::move(placeholder));
    m_source = std::move(source);
    m_sourceCompletion = std::move(completion);
    startLoad();
}

void ImageView::startLoad()
{
    m_sourceBox = pixelBoxShown();
    std::weak_ptr<View> weakSelf = weak_from_this();
    auto arrived = [weakSelf](gfx::ImagePtr image) {
        std::shared_ptr<View> self = weakSelf.lock();
        if (!self)
            return;
        auto& view = static_cast<ImageView&>(*self);
        view.m_awaitingPicture = false;
        if (image)
            view.showImage(image);
        // Moved out first: the completion may set another picture.
        if (auto completion = std::move(view.m_sourceCompletion)) {
            view.m_sourceCompletion = nullptr;
            completion(image);
        }
    };
    net::ImageLoader& loader = net::ImageLoader::shared();
    // Set before the call: a picture in memory arrives inside it.
    m_pendingLoad.reset();
    m_awaitingPicture = true;
    auto request = m_source.isFile ? loader.loadFile(m_source.text, std::move(arrived), m_sourceBox)
                                   : loader.load(m_source.text, std::move(arrived), m_sourceBox);
    m_pendingLoad = std::move(request);
}

void ImageView::layoutSubviews()
{
    View::layoutSubviews();
    if (m_source.text.empty() || bounds().isEmpty())
        return;
    const gfx::PixelBox box = pixelBoxShown();
    if (box == m_sourceBox)
        return;
    // A load still on its way, or a picture made for a smaller box, is asked
    // for again at the size now shown.
    if (m_awaitingPicture || !m_image || !covers(*m_image, box))
        startLoad();
    else
        m_sourceBox = box;
}

gfx::PixelBox ImageView::pixelBoxShown() const
{
    const double scale = Screen::main().scale();
    const gfx::Size size = bounds().size;
    const bool hasSize = size.width > 0 && size.height > 0;
    const bool scalesToBox = m_contentMode == gfx::ContentMode::ScaleToFill ||
                             m_contentMode == gfx::ContentMode::ScaleAspectFit ||
                             m_contentMode == gfx::ContentMode::ScaleAspectFill;
    // A picture drawn at its own size, or in a view not laid out yet, shows
    // no more than the screen can.
    if (!hasSize || !scalesToBox) {
        const gfx::Size screen = Screen::main().bounds().size;
        return {devicePixels(screen.width, scale), devicePixels(screen.height, scale), false};
    }
    return {devicePixels(size.width, scale), devicePixels(size.height, scale),
            m_contentMode != gfx::ContentMode::ScaleAspectFit};
}

} // namespace ui
