#pragma once
#include <memory>
#include "UI/View.h"

namespace ui {
class ImageView;
class Label;
class TextField;
} // namespace ui

// A symbol, a caption and an entry field in one row, meant to be connected by
// an interface file; it has no behaviour of its own. No screen creates it.
class ExamineAndVerifyView : public ui::View {
public:
    static std::shared_ptr<ExamineAndVerifyView> create(const gfx::Rect& frame = {});

    // Not owned: the view tree holds them.
    std::weak_ptr<ui::ImageView> SymbolImageView;
    std::weak_ptr<ui::Label> titleLabel;
    std::weak_ptr<ui::TextField> InformationTextField;

protected:
    explicit ExamineAndVerifyView(const gfx::Rect& frame) : View(frame) {}
};
