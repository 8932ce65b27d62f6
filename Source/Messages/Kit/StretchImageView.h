#pragma once
#include <array>
#include <memory>
#include "Graphics/Image.h"
#include "UI/View.h"

// A picture stretched to any size around fixed caps, as a chat bubble is:
// the `leftCap` points at the left and `topCap` at the top keep their size,
// the one point after each is stretched, and the rest (right and bottom) keep
// theirs too. Caps larger than the picture are cut to fit.
class StretchImageView : public ui::View {
public:
    static std::shared_ptr<StretchImageView> create(const gfx::Rect& frame = {});

    void setImage(gfx::ImagePtr image, double leftCap, double topCap);
    const gfx::ImagePtr& image() const { return m_image; }

protected:
    explicit StretchImageView(const gfx::Rect& frame) : ui::View(frame) {}
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    gfx::ImagePtr m_image;
    double m_leftCap = 0;
    double m_topCap = 0;
    // The nine pieces, row by row; null where a piece is empty.
    std::array<gfx::ImagePtr, 9> m_pieces;
};
