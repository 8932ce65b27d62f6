/*
 * Keeps one picture and draws it where its content mode places it, using m_scaled for a copy
 * fitted to the drawn size when there is one. setImage shows a picture and forgets any pending
 * load; showImage and setContentMode mark the old and new drawing areas for redraw, and
 * drawingBounds widens the bounds to where a spilling picture lands.
 */
#include "UI/ImageView.h"

namespace ui {

std::shared_ptr<ImageView> ImageView::create(const gfx::Rect& frame)
{
    return std::shared_ptr<ImageView>(new ImageView(frame));
}

std::shared_ptr<ImageView> ImageView::createNamed(const std::string& name, const gfx::Rect& frame)
{
    auto view = create(frame);
    view->setImage(gfx::imageNamed(name));
    return view;
}

ImageView::ImageView(const gfx::Rect& frame) : View(frame)
{
    // Touches pass through to the views beneath unless this is enabled again.
    setUserInteractionEnabled(false);
}

void ImageView::setImage(gfx::ImagePtr image)
{
    // Resetting the request cancels the pending load; its source and completion are dropped too,
    // so nothing from it reaches this view.
    m_pendingLoad.reset();
    m_source = {};
    m_sourceCompletion = nullptr;
    m_awaitingPicture = false;
    showImage(std::move(image));
}

void ImageView::showImage(gfx::ImagePtr image)
{
    if (m_image == image)
        return;
    // Where the old picture spilled over the bounds and where the new one does.
    setNeedsDisplay();
    m_image = std::move(image);
    setNeedsDisplay();
}

void ImageView::setContentMode(gfx::ContentMode mode)
{
    // Marked before and after the change, as in showImage, since the area drawn moves with the
    // mode.
    setNeedsDisplay();
    m_contentMode = mode;
    setNeedsDisplay();
}

gfx::Size ImageView::sizeThatFits(gfx::Size) const
{
    return m_image ? m_image->size() : gfx::Size{};
}

gfx::Rect ImageView::drawingBounds() const
{
    const gfx::Rect own = bounds();
    // With no picture, no size or no pixels, only the bounds are drawn.
    if (!m_image || own.isEmpty() || m_image->pixelWidth() <= 0 || m_image->pixelHeight() <= 0)
        return own;
    return own.united(gfx::placeImage(m_image->size(), own, m_contentMode));
}

void ImageView::draw(gfx::Canvas& canvas, const gfx::Rect& rect)
{
    if (!m_image || rect.isEmpty() || m_image->pixelWidth() <= 0 || m_image->pixelHeight() <= 0)
        return;
    const gfx::Rect placed = gfx::placeImage(m_image->size(), rect, m_contentMode);
    const double scale = canvas.scale();
    // With no fitted copy from the cache the full picture is drawn scaled into place; a fitted
    // copy is drawn at its pixel size divided by the device scale.
    if (gfx::ImagePtr fitted = m_scaled.imageFor(m_image, placed.size, scale))
        canvas.drawImage(*fitted, {placed.origin, {fitted->pixelWidth() / scale, fitted->pixelHeight() / scale}});
    else
        canvas.drawImage(*m_image, placed);
}

} // namespace ui
