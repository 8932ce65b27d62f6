// ImageView's loading from an address, apart from the rest of the view so
// that only this part depends on the image loader.
#include "UI/ImageView.h"

#include "Net/ImageLoader.h"

namespace ui {

void ImageView::setImageWithURL(const std::string& url, gfx::ImagePtr placeholder,
                                std::function<void(gfx::ImagePtr)> completion)
{
    m_pendingLoad.reset();
    showImage(std::move(placeholder));
    std::weak_ptr<View> weakSelf = weak_from_this();
    auto request = net::ImageLoader::shared().load(url, [weakSelf, completion = std::move(completion)](gfx::ImagePtr image) {
        std::shared_ptr<View> self = weakSelf.lock();
        if (!self)
            return;
        auto& view = static_cast<ImageView&>(*self);
        if (image)
            view.showImage(image);
        if (completion)
            completion(image);
    });
    m_pendingLoad = std::move(request);
}

} // namespace ui
