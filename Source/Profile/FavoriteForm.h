#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "Core/filterMd.h"
#include "Foundation/Value.h"

// The investment preference being edited in setFavoriteVC: the chosen items
// and the names each row shows for the three categories, the two amounts and
// the remark, plus the dictionary the choice panel offers. The form's views
// are drawn from it and the save reads only it, so the two loads at view load
// (preference and dictionary) may answer in either order, and what the user
// typed before the preference arrived stays.
class FavoriteForm {
public:
    // In the order of the form's rows.
    enum Category { Field = 0, Round = 1, Region = 2 };
    static constexpr int kCategories = 3;

    struct CategoryLook {
        const char* rowText;    // "领域行业"
        const char* panelTitle; // "选择领域"
        long number;            // the panel's category number: 1, 2, 3
        int32_t dictionaryType; // the dictionary items' "type": 1, 3, 2
        const char* listKey;    // the preference reply's chosen items: "fieldDicts"
        const char* nameKey;    // and names: "field"
    };
    static const CategoryLook& look(int category);

    // "/user/getFavorite.json": a "data" that is no record (the empty text of
    // an investor without a preference, null, a list) means no preference.
    // True when the reply tells what the server keeps: a record, or no
    // preference in so many words (the empty text, null, no "data"). A reply
    // that is no object, or a "data" of another kind (a list, a number, some
    // text), tells nothing: a form that never read the stored preference must
    // not be saved over it.
    [[nodiscard]] bool takeFavoriteReply(const fnd::Value& reply);
    // "/project/getDict.json": items with a positive "val", by their "type".
    // True when the reply held the list of items ("data"."dicts"); another
    // reply leaves the dictionary as it was.
    [[nodiscard]] bool takeDictionaryReply(const fnd::Value& reply);

    // What the user typed; a loaded value no longer replaces a typed one.
    void typeRemark(const std::string& text);
    void typeMinAmount(const std::string& text);
    void typeMaxAmount(const std::string& text);

    // The panel. Opening remembers the category's choice, so that cancelling
    // puts it back; confirming writes the chosen names into the row.
    void openPanel(int category);
    int openCategory() const { return m_openCategory; }
    const std::vector<filterMd>& chips(int category) const;
    // Chosen means a chosen item has the same name (loaded items are matched by name only).
    bool isChipChosen(int category, size_t chip) const;
    // Chooses the chip's item, or takes back the last chosen item of its name.
    void toggleChip(int category, size_t chip);
    void cancelPanel();
    void confirmPanel();

    // "/user/setFavorite.json", every entry present ("" for nothing).
    struct SaveEntries {
        std::string id, fieldId, field, raundId, raund, cityId, city, minAmount, maxAmount, remark;
    };
    SaveEntries saveEntries() const;

    const std::vector<filterMd>& chosen(int category) const { return m_chosen[index(category)]; }
    const std::string& rowName(int category) const { return m_names[index(category)]; }
    const std::string& favoriteId() const { return m_favoriteId; }
    const std::string& minAmount() const { return m_minAmount; }
    const std::string& maxAmount() const { return m_maxAmount; }
    const std::string& remark() const { return m_remark; }

private:
    static size_t index(int category);
    std::string joinedIds(int category) const;

    std::string m_favoriteId;
    std::array<std::vector<filterMd>, kCategories> m_chosen;
    std::array<std::string, kCategories> m_names;
    std::array<std::vector<filterMd>, kCategories> m_dictionary;
    std::string m_minAmount;
    std::string m_maxAmount;
    std::string m_remark;
    bool m_minTyped = false;
    bool m_maxTyped = false;
    bool m_remarkTyped = false;
    int m_openCategory = -1;
    std::vector<filterMd> m_chosenAtOpening;
};
