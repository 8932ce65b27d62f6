/*
 * Builds the filter panel's dictionary from a reply and keeps the chosen chips, so that each
 * section holds either item 0 alone or other items. choose() applies one tap, and reset() and
 * closePanel() restore the defaults. filterTexts() turns the chips into comma-joined values per
 * section. Every lookup goes through FilterDictionary::section(), so all code shares one section
 * order: 0 trade, 1 finance, 2 area.
 */
#include "Projects/FilterSelection.h"

#include <algorithm>

FilterDictionary FilterDictionary::fromReply(const fnd::Value& reply)
{
    FilterDictionary dictionary;
    const fnd::Value& dicts = fnd::at(reply, "data", "dicts");
    if (!dicts.is_array())
        return dictionary;
    for (const fnd::Value& entry : dicts) {
        filterMd item;
        item.setValuesForKeysWithDictionary(entry);
        // The item is filled from the entry before its type is read, so an entry of an unknown
        // type is built and then dropped.
        switch (fnd::intValue(fnd::at(entry, "type"))) {
        case 1:
            dictionary.tradeArray.push_back(std::move(item));
            break;
        case 2:
            dictionary.areaArray.push_back(std::move(item));
            break;
        case 3:
            dictionary.financeArray.push_back(std::move(item));
            break;
        default:
            break;
        }
    }
    return dictionary;
}

const std::vector<filterMd>& FilterDictionary::section(long section) const
{
    // A function-local static lets an unknown section return a reference to an empty list that
    // outlives every call.
    static const std::vector<filterMd> none;
    switch (section) {
    case 0:
        return tradeArray;
    case 1:
        return financeArray;
    case 2:
        return areaArray;
    default:
        return none;
    }
}

bool FilterSelection::contains(const ui::IndexPath& chip) const
{
    return std::find(m_selected.begin(), m_selected.end(), chip) != m_selected.end();
}

bool FilterSelection::sectionHasChoice(long section) const
{
    return std::any_of(m_selected.begin(), m_selected.end(),
                       [section](const ui::IndexPath& chip) { return chip.section == section; });
}

void FilterSelection::removeSection(long section)
{
    std::erase_if(m_selected, [section](const ui::IndexPath& chip) { return chip.section == section; });
}

void FilterSelection::choose(const ui::IndexPath& chip)
{
    // IndexPath::forItem takes the item first and the section second. Say section 1 holds {(0,1)}.
    // Tapping item 2 erases (0,1) and pushes (2,1). Tapping item 2 again erases it, leaving the
    // section empty, so (0,1) is pushed back.
    const ui::IndexPath first = ui::IndexPath::forItem(0, chip.section);
    if (chip.item() == 0) {
        // Item 0 cannot be unchosen by a tap. Otherwise the section's other chips go first, and
        // item 0 is appended last, so other sections keep their order.
        if (contains(first))
            return;
        removeSection(chip.section);
        m_selected.push_back(first);
        return;
    }
    // Erasing item 0 is harmless when it is absent, so it needs no check.
    std::erase(m_selected, first);
    if (contains(chip)) {
        std::erase(m_selected, chip);
        if (!sectionHasChoice(chip.section))
            m_selected.push_back(first);
    } else {
        m_selected.push_back(chip);
    }
}

void FilterSelection::reset()
{
    m_selected.clear();
    for (long section = 0; section < kSections; ++section)
        m_selected.push_back(ui::IndexPath::forItem(0, section));
}

void FilterSelection::closePanel(bool confirmedChoiceStands)
{
    // After reset() every section already holds item 0, so the loop adds nothing. With a confirmed
    // choice the loop only refills sections left empty.
    if (!confirmedChoiceStands)
        reset();
    for (long section = 0; section < kSections; ++section) {
        if (!sectionHasChoice(section))
            m_selected.push_back(ui::IndexPath::forItem(0, section));
    }
}

FilterTexts FilterSelection::filterTexts(const FilterDictionary& dictionary) const
{
    std::array<std::optional<std::string>, kSections> texts;
    // Chips are read in the order they were chosen, so the texts follow the order of the taps.
    // Item-0 chips add their own entry's val as well.
    for (const ui::IndexPath& chip : m_selected) {
        const std::vector<filterMd>& entries = dictionary.section(chip.section);
        // This check guards the index into entries. An unknown section has already yielded an
        // empty list, so its chip is skipped here.
        if (chip.section < 0 || chip.section >= kSections || chip.item() < 0
            || chip.item() >= static_cast<long>(entries.size()))
            continue;
        std::optional<std::string>& text = texts[static_cast<size_t>(chip.section)];
        const std::string& val = entries[static_cast<size_t>(chip.item())].val;
        // Say the chips are (2,0) then (5,0), with vals "a" and "b": fields becomes "a" and then
        // "a,b".
        text = text ? *text + "," + val : val;
    }
    // The sections fill the struct in order: 0 fields, 1 ranuds, 2 citys.
    return {texts[0], texts[1], texts[2]};
}
