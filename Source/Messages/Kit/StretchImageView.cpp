/*
 * Cuts a picture into a three-by-three grid of pixel pieces when it is set, and draws those pieces
 * to fill the view's bounds each time it draws. setImage turns the point caps into pixel offsets
 * through the image's scale, crops the nine pieces once and asks for a redraw. draw only reads
 * m_pieces: the corner pieces keep their size and the middle row and column take whatever space is
 * left.
 */
#include "Messages/Kit/StretchImageView.h"

#include <algorithm>
#include <cmath>

#include "Graphics/Canvas.h"

namespace {

// The pixels of `image` in the pixel rectangle; null when it is empty.
gfx::ImagePtr crop(const gfx::Image& image, int x, int y, int width, int height)
{
    // A zero-width or zero-height piece comes back null, which draw then skips.
    if (width <= 0 || height <= 0)
        return nullptr;
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int row = y; row < y + height; ++row) {
        // The pixels are stored row-major, so a row starts at row times pixelWidth plus x, and
        // each row copies `width` pixels from there.
        const auto start = image.pixels().begin() + static_cast<long>(row) * image.pixelWidth() + x;
        pixels.insert(pixels.end(), start, start + width);
    }
    // The piece keeps the source's scale, so its size in points matches the part of the picture it
    // came from.
    return gfx::Image::fromPixels(width, height, image.scale(), std::move(pixels));
}

} // namespace

std::shared_ptr<StretchImageView> StretchImageView::create(const gfx::Rect& frame)
{
    return std::shared_ptr<StretchImageView>(new StretchImageView(frame));
}

void StretchImageView::setImage(gfx::ImagePtr image, double leftCap, double topCap)
{
    // The same image pointer with the same caps is neither recut nor redrawn.
    if (image == m_image && leftCap == m_leftCap && topCap == m_topCap)
        return;
    m_image = std::move(image);
    m_leftCap = leftCap;
    m_topCap = topCap;
    // The pieces are cleared first, so a null image or one without pixels leaves all nine null.
    m_pieces = {};
    if (m_image && !m_image->pixels().empty()) {
        const double scale = m_image->scale();
        const int width = m_image->pixelWidth();
        const int height = m_image->pixelHeight();
        // The cap is clamped to width - 1 so at least one pixel column remains for the middle
        // piece; a picture one pixel wide gets a left cap of 0.
        const int left = std::clamp(static_cast<int>(std::lround(leftCap * scale)), 0, std::max(0, width - 1));
        const int top = std::clamp(static_cast<int>(std::lround(topCap * scale)), 0, std::max(0, height - 1));
        // The middle is one point wide (scale pixels), and narrower when fewer columns remain;
        // e.g. scale 2, width 40, leftCap 10 gives left 20, ws {20, 2, 18}, xs {0, 20, 22}.
        const int middleWidth = std::min(static_cast<int>(std::lround(scale)), width - left);
        const int middleHeight = std::min(static_cast<int>(std::lround(scale)), height - top);
        const int xs[] = {0, left, left + middleWidth};
        const int ws[] = {left, middleWidth, width - left - middleWidth};
        const int ys[] = {0, top, top + middleHeight};
        const int hs[] = {top, middleHeight, height - top - middleHeight};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                m_pieces[static_cast<size_t>(row * 3 + column)] = crop(*m_image, xs[column], ys[row], ws[column], hs[row]);
    }
    setNeedsDisplay();
}

void StretchImageView::draw(gfx::Canvas& canvas, const gfx::Rect& rect)
{
    ui::View::draw(canvas, rect);
    if (!m_image)
        return;
    const gfx::Size size = bounds().size;
    auto pieceSize = [this](size_t index) { return m_pieces[index] ? m_pieces[index]->size() : gfx::Size{}; };
    // Fixed columns and rows shrink together when the view is smaller than the caps.
    const double fixedWidth = pieceSize(0).width + pieceSize(2).width;
    const double fixedHeight = pieceSize(0).height + pieceSize(6).height;
    // The fixedWidth > 0 test keeps a zero width out of the division; e.g. corner columns of 20
    // and 10 points in a view 15 wide give shrinkX 0.5, so the columns become 10 and 5 and the
    // middle gets 0.
    const double shrinkX = fixedWidth > size.width && fixedWidth > 0 ? size.width / fixedWidth : 1;
    const double shrinkY = fixedHeight > size.height && fixedHeight > 0 ? size.height / fixedHeight : 1;
    const double widths[] = {pieceSize(0).width * shrinkX, 0, pieceSize(2).width * shrinkX};
    const double heights[] = {pieceSize(0).height * shrinkY, 0, pieceSize(6).height * shrinkY};
    // Clamped at 0 so that rounding in the shrunk widths can never give the middle a negative
    // size.
    const double middleWidth = std::max(0.0, size.width - widths[0] - widths[2]);
    const double middleHeight = std::max(0.0, size.height - heights[0] - heights[2]);
    const double xs[] = {0, widths[0], widths[0] + middleWidth};
    const double ws[] = {widths[0], middleWidth, widths[2]};
    const double ys[] = {0, heights[0], heights[0] + middleHeight};
    const double hs[] = {heights[0], middleHeight, heights[2]};
    // Pieces with no size are skipped; a null piece is skipped too.
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 3; ++column)
            if (const gfx::ImagePtr& piece = m_pieces[row * 3 + column]; piece && ws[column] > 0 && hs[row] > 0)
                canvas.drawImage(*piece, {xs[column], ys[row], ws[column], hs[row]});
}
