#pragma once
#include <memory>
#include <string>
#include "UI/View.h"

class CustomLabel;
namespace ui {
class ImageView;
}

// One item of a project's details: the bullet "显示" and the item's text in
// grey, the text wrapped at the view's width and as high as it needs.
class customview : public ui::View {
public:
    static std::shared_ptr<customview> create(const gfx::Rect& frame);

    void setText(const std::string& text);
    const std::shared_ptr<CustomLabel>& lable() const { return m_lable; }

protected:
    explicit customview(const gfx::Rect& frame);

private:
    void drawview();

    std::shared_ptr<ui::ImageView> m_bullet;
    std::shared_ptr<CustomLabel> m_lable;
};
