#pragma once
#include <memory>
#include "UI/View.h"

namespace ui {
class TextField;
}
class CustomLabel;

// The amount range of the preference form: "[lower] 至 [upper] 万", two
// digit-only fields on underlines. A touch beside the fields ends editing.
// The form becomes the fields' delegate once it shows them.
class amountTextView : public ui::View {
public:
    static std::shared_ptr<amountTextView> create(const gfx::Rect& frame);

    // Made on first use; all four are in the view from its creation.
    std::shared_ptr<ui::TextField> leftview();
    std::shared_ptr<ui::TextField> rightview();
    std::shared_ptr<CustomLabel> lefttext();
    std::shared_ptr<CustomLabel> righttext();

    void touchesEnded(const ui::Touch& touch) override;

protected:
    explicit amountTextView(const gfx::Rect& frame);

private:
    std::shared_ptr<ui::TextField> makeField(double x, const char* name);
    std::shared_ptr<CustomLabel> makeText(double x, const char* text);

    std::shared_ptr<ui::TextField> m_leftview;
    std::shared_ptr<ui::TextField> m_rightview;
    std::shared_ptr<CustomLabel> m_lefttext;
    std::shared_ptr<CustomLabel> m_righttext;
};
