#pragma once
#include <vector>

namespace ui {
class Button;
class View;
class Window;
} // namespace ui

// Every button in `root`'s tree (root included), depth first in z order: an
// alert's buttons, say, to check where they lie and to press them.
std::vector<ui::Button*> buttonsIn(ui::View& root);

// The visible views with an opaque background that are drawn over part of
// `view` (its own subviews aside): a header over a row's top, say. Empty when
// a person sees all of it that is on screen.
std::vector<ui::View*> opaqueViewsOver(ui::Window& window, const ui::View& view);
