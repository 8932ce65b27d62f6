#pragma once
#include <memory>
#include "UI/Button.h"

// The project side's meeting cards' place button: a button carrying a row
// index, with its picture and title at its left edge, as a place reads.
class TkrButton : public ui::Button {
public:
    static std::shared_ptr<TkrButton> create(const gfx::Rect& frame = {});

    long indext() const { return m_indext; }
    void setIndext(long indext) { m_indext = indext; }

protected:
    explicit TkrButton(const gfx::Rect& frame);
    void layoutSubviews() override;

private:
    long m_indext = 0;
};
