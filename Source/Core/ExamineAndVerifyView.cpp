/*
 * Makes the row view inside a shared pointer; its constructor is protected.
 */
#include "Core/ExamineAndVerifyView.h"

std::shared_ptr<ExamineAndVerifyView> ExamineAndVerifyView::create(const gfx::Rect& frame)
{
    return std::shared_ptr<ExamineAndVerifyView>(new ExamineAndVerifyView(frame));
}
