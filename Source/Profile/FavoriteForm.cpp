/*
 * Holds the preference form's state in one place. The two server replies fill it. The typed
 * setters mark fields that the preference reply must then leave alone. Panel calls run in a fixed
 * order: openPanel, any number of toggleChip calls, then cancelPanel or confirmPanel. Every
 * category argument passes through index, so an out-of-range category acts on the field category
 * instead of failing. saveEntries reads only this state, joining the chosen values and taking the
 * row names that confirmPanel or the reply last wrote.
 */
#include "Profile/FavoriteForm.h"

#include <algorithm>

const FavoriteForm::CategoryLook& FavoriteForm::look(int category)
{
    // One entry per Category, in enum order. The dictionary types differ from the panel numbers,
    // so a dictionary item of type 3 belongs to Round and one of type 2 belongs to Region.
    static const std::array<CategoryLook, kCategories> looks{{
        {"领域行业", "选择领域", 1, 1, "fieldDicts", "field"},
        {"融资阶段", "选择融资", 2, 3, "raundDicts", "raund"},
        {"地域", "选择地域", 3, 2, "cityDicts", "city"},
    }};
    return looks[index(category)];
}

size_t FavoriteForm::index(int category)
{
    // Anything outside 0-2 falls back to 0, so index(-1) and index(3) both give the field
    // category.
    return category >= 0 && category < kCategories ? static_cast<size_t>(category) : 0;
}

bool FavoriteForm::takeFavoriteReply(const fnd::Value& reply)
{
    if (!fnd::isObject(reply))
        return false;
    const fnd::Value& data = fnd::at(reply, "data");
    // A data that is null or empty text still counts as an answer: there is no stored preference.
    // A list, a number or any other text returns false.
    if (!fnd::isObject(data))
        return data.is_null() || (fnd::isText(data) && fnd::displayText(data).empty());
    m_favoriteId = fnd::displayText(fnd::at(data, "id"));
    for (int category = 0; category < kCategories; ++category) {
        const fnd::Value& items = fnd::at(data, look(category).listKey);
        if (fnd::isArray(items)) {
            for (const fnd::Value& item : items) {
                // Loaded items are appended to whatever is already chosen, and nothing is cleared
                // first. The row name below is replaced outright.
                filterMd chosen;
                chosen.setValuesForKeysWithDictionary(item);
                m_chosen[index(category)].push_back(std::move(chosen));
            }
        }
        m_names[index(category)] = fnd::displayText(fnd::at(data, look(category).nameKey));
    }
    // Each amount pairs its field with a copy of its typed flag. A null amount, or one the user
    // already typed, leaves the field as it is.
    const std::pair<const char*, std::pair<std::string*, bool>> amounts[] = {
        {"minAmount", {&m_minAmount, m_minTyped}}, {"maxAmount", {&m_maxAmount, m_maxTyped}}};
    for (const auto& [key, target] : amounts) {
        const fnd::Value& amount = fnd::at(data, key);
        if (!amount.is_null() && !target.second)
            *target.first = fnd::displayText(amount);
    }
    if (!m_remarkTyped)
        m_remark = fnd::displayText(fnd::at(data, "remark"));
    return true;
}

bool FavoriteForm::takeDictionaryReply(const fnd::Value& reply)
{
    const fnd::Value& dicts = fnd::at(reply, "data", "dicts");
    if (!fnd::isArray(dicts))
        return false;
    // The three lists are emptied only once the reply is known to hold the list, and are then
    // refilled from scratch.
    for (auto& list : m_dictionary)
        list.clear();
    for (const fnd::Value& entry : dicts) {
        // Items whose val is zero or below are skipped and never offered as chips.
        if (fnd::intValue(fnd::at(entry, "val")) <= 0)
            continue;
        filterMd item;
        item.setValuesForKeysWithDictionary(entry);
        // An item goes to every category whose dictionaryType equals its type. An item whose type
        // no category has is dropped.
        for (int category = 0; category < kCategories; ++category)
            if (item.type == look(category).dictionaryType)
                m_dictionary[index(category)].push_back(item);
    }
    return true;
}

void FavoriteForm::typeRemark(const std::string& text)
{
    m_remark = text;
    m_remarkTyped = true;
}

void FavoriteForm::typeMinAmount(const std::string& text)
{
    m_minAmount = text;
    m_minTyped = true;
}

void FavoriteForm::typeMaxAmount(const std::string& text)
{
    m_maxAmount = text;
    m_maxTyped = true;
}

void FavoriteForm::openPanel(int category)
{
    m_openCategory = static_cast<int>(index(category));
    // The snapshot is a copy, so toggleChip's changes to m_chosen do not reach it. cancelPanel
    // copies it back.
    m_chosenAtOpening = m_chosen[index(category)];
}

const std::vector<filterMd>& FavoriteForm::chips(int category) const
{
    return m_dictionary[index(category)];
}

bool FavoriteForm::isChipChosen(int category, size_t chip) const
{
    const std::vector<filterMd>& offered = chips(category);
    // A chip index past the offered list is never chosen; toggleChip likewise ignores it.
    if (chip >= offered.size())
        return false;
    const std::vector<filterMd>& picked = chosen(category);
    return std::any_of(picked.begin(), picked.end(),
                       [&](const filterMd& item) { return item.name == offered[chip].name; });
}

void FavoriteForm::toggleChip(int category, size_t chip)
{
    const std::vector<filterMd>& offered = chips(category);
    if (chip >= offered.size())
        return;
    std::vector<filterMd>& picked = m_chosen[index(category)];
    // Searching from the back finds the last chosen item with that name. std::next(last).base()
    // turns the reverse iterator into a forward one at the same element, so erase removes exactly
    // that item. With no match, a copy of the dictionary item is appended, so ids and names keep
    // the order of choosing.
    auto last = std::find_if(picked.rbegin(), picked.rend(),
                             [&](const filterMd& item) { return item.name == offered[chip].name; });
    if (last != picked.rend())
        picked.erase(std::next(last).base());
    else
        picked.push_back(offered[chip]);
}

void FavoriteForm::cancelPanel()
{
    // With no panel open, cancel and confirm both do nothing, so a second call after either is
    // harmless.
    if (m_openCategory < 0)
        return;
    m_chosen[index(m_openCategory)] = m_chosenAtOpening;
    m_openCategory = -1;
}

void FavoriteForm::confirmPanel()
{
    if (m_openCategory < 0)
        return;
    // Chosen names A and B give the row "A,B". An empty choice gives an empty row name.
    std::string names;
    for (const filterMd& item : m_chosen[index(m_openCategory)])
        names += (names.empty() ? "" : ",") + item.name;
    m_names[index(m_openCategory)] = names;
    m_openCategory = -1;
}

std::string FavoriteForm::joinedIds(int category) const
{
    std::string ids;
    const std::vector<filterMd>& items = chosen(category);
    // Each item's val is joined by commas in choice order, e.g. 4 then 9 gives "4,9". No choice
    // gives "".
    for (size_t position = 0; position < items.size(); ++position)
        ids += (position == 0 ? "" : ",") + items[position].val;
    return ids;
}

FavoriteForm::SaveEntries FavoriteForm::saveEntries() const
{
    SaveEntries entries;
    entries.id = m_favoriteId;
    entries.fieldId = joinedIds(Field);
    // Names come from the row, as the last confirmPanel or preference reply left them, not from
    // the chosen items.
    entries.field = rowName(Field);
    entries.raundId = joinedIds(Round);
    entries.raund = rowName(Round);
    entries.cityId = joinedIds(Region);
    entries.city = rowName(Region);
    entries.minAmount = m_minAmount;
    entries.maxAmount = m_maxAmount;
    entries.remark = m_remark;
    return entries;
}
