#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "Core/ClityListDatePick.h"
#include "Core/filterMd.h"

namespace ui {
class View;
class ViewController;
} // namespace ui

// The city choice that the meeting times and the personal information share:
// the cities of the project dictionary, chosen by name on a ClityListDatePick
// laid over a screen's view.
namespace cityPicker {

// Asks for the project dictionary for `screen`, which the request holds until
// it settles, and hands its cities to `loaded`. Whatever the reply's
// "retCode"; a request that fails is quiet and hands nothing over.
void loadCities(ui::ViewController& screen, std::function<void(std::vector<filterMd>)> loaded);

// Lays a picker named "cityPicker" over the whole of `view`, listing the names
// of `cities` in order; "确定" hands the chosen name to `chosen`. Nothing while
// there is no city. Returns the picker, which `view` owns, or nullptr.
std::shared_ptr<ClityListDatePick> showOver(ui::View& view, const std::vector<filterMd>& cities,
                                            PickerSheet::Block chosen);

} // namespace cityPicker
