/*
 * Loads the project dictionary's cities for a screen and shows them by name on a city picker laid
 * over a view. The caller keeps the filterMd list from loadCities and passes it to showOver.
 */
#include "Core/CityPicker.h"

#include "Core/ScreenRequest.h"
#include "Core/ZVUser.h"
#include "UI/View.h"

namespace cityPicker {

void loadCities(ui::ViewController& screen, std::function<void(std::vector<filterMd>)> loaded)
{
    ZVUser::getProjectDictWithBlock(ScreenRequest(screen).acceptingEveryReply().withoutFailureAlert().onSuccess(
        [loaded = std::move(loaded)](const fnd::Value& reply) {
            if (loaded)
                loaded(filterMd::citiesOfDictReply(reply));
        }));
}

std::shared_ptr<ClityListDatePick> showOver(ui::View& view, const std::vector<filterMd>& cities,
                                            PickerSheet::Block chosen)
{
    // An empty list shows nothing and returns nullptr, so callers must check the result.
    if (cities.empty())
        return nullptr;
    auto picker = ClityListDatePick::create(view.bounds());
    picker->setName("cityPicker");
    std::vector<std::string> names;
    names.reserve(cities.size());
    for (const filterMd& city : cities)
        names.push_back(city.name);
    picker->setDataArr(std::move(names));
    picker->setBlock(std::move(chosen));
    view.addSubview(picker);
    return picker;
}

} // namespace cityPicker
