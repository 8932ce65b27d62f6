#pragma once
#include <vector>

namespace ui {
class Button;
class View;
} // namespace ui

// Every button in `root`'s tree (root included), depth first in z order: an
// alert's buttons, say, to check where they lie and to press them.
std::vector<ui::Button*> buttonsIn(ui::View& root);
