#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>
#include "Core/filterMd.h"
#include "Foundation/Value.h"
#include "UI/IndexPath.h"

// The project dictionary as the filter panel shows it: section 0 the
// industry fields (type 1), section 1 the financing rounds (type 3), section
// 2 the regions and cities (type 2), each in reply order.
struct FilterDictionary {
    std::vector<filterMd> tradeArray;
    std::vector<filterMd> financeArray;
    std::vector<filterMd> areaArray;

    // The entries of "data"."dicts"; entries of other types are dropped.
    static FilterDictionary fromReply(const fnd::Value& reply);
    // The entries of a section; none for a section that does not exist.
    const std::vector<filterMd>& section(long section) const;
};

// The three filter texts a confirmed choice gives: the chosen entries' "val"s
// joined by commas, in the order they were chosen. A section without chosen
// entries leaves its text as it was (nullopt).
struct FilterTexts {
    std::optional<std::string> fields;
    std::optional<std::string> ranuds;
    std::optional<std::string> citys;
};

// Which chips of the filter panel are chosen, in the order they were chosen
// (the panel's `selectedarray`). In each section either item 0 alone or any
// number of other items is chosen:
//
//   tap item i > 0, not chosen    item 0 leaves; i is chosen
//   tap item i > 0, chosen        item 0 leaves; i leaves; an emptied section
//                                 takes item 0 again
//   tap item 0, not chosen        the section's items leave; 0 is chosen
//   tap item 0, chosen            nothing
class FilterSelection {
public:
    static constexpr long kSections = 3;

    // Item 0 of every section.
    FilterSelection() { reset(); }

    const std::vector<ui::IndexPath>& selectedarray() const { return m_selected; }
    bool contains(const ui::IndexPath& chip) const;
    void choose(const ui::IndexPath& chip);
    // Item 0 of sections 0, 1 and 2, in that order.
    void reset();
    // What closing the panel leaves: without a confirmed choice item 0 of every
    // section; with one, the chips as they are, with item 0 of any section that has none.
    void closePanel(bool confirmedChoiceStands);

    // The texts for the chosen entries of `dictionary`. A chip whose entry the
    // section does not hold (its list is empty or shorter) adds nothing.
    FilterTexts filterTexts(const FilterDictionary& dictionary) const;

private:
    bool sectionHasChoice(long section) const;
    void removeSection(long section);

    std::vector<ui::IndexPath> m_selected;
};
