#pragma once
#include <functional>
#include <memory>
#include <optional>
#include "Core/RequestGate.h"
#include "Projects/FilterSelection.h"
#include "UI/CollectionViewDataSource.h"

class CustomButton;
namespace ui {
class Button;
class CollectionView;
class ViewController;
} // namespace ui

// The home list's filter panel: chips of the project dictionary in three
// sections over the list, "重置" and "确定" on the window below it (over the
// tab bar's place, which hides while the panel is open), and the band "按投资
// 偏好一键筛选项目" with "立即看看". The dictionary is asked for once, one
// request at a time; the desktop's Esc closes the open panel as the filter
// button does. Owned by the home list, which it tells what was chosen.
class FilterPanel : public ui::CollectionViewDataSource,
                    public ui::CollectionViewDelegate,
                    public std::enable_shared_from_this<FilterPanel> {
public:
    struct Host {
        // "确定": list in mode 3 by these texts.
        std::function<void(const FilterTexts& texts)> confirmed;
        // "立即看看" found a stored preference: list in mode 4 by its ids.
        std::function<void(const FilterTexts& ids)> preferenceApplied;
    };

    // `filterButton` carries the open flag (`type`) while the panel is open.
    static std::shared_ptr<FilterPanel> create(ui::ViewController& screen, std::shared_ptr<CustomButton> filterButton,
                                               Host host);
    ~FilterPanel() override;

    // The filter button: asks for the dictionary the first time (the reply
    // opens the panel once the glyphs of its texts, new to the process, are
    // ready: see openWhenGlyphsReady()), then opens and closes the panel.
    void toggle();
    void addCollectionview();
    // Harmless when the panel is closed.
    void removeCollectionview();
    bool isOpen() const { return static_cast<bool>(m_collection); }
    // The window buttons come to the front (the list appears again).
    void bringButtonsToFront();

    void resetaciton(ui::Button& sender);
    void makesureaction(ui::Button& sender);
    void seePreference(ui::Button& sender);

    const FilterSelection& selection() const { return m_selection; }

    // ui::CollectionViewDataSource
    long numberOfSectionsInCollectionView(ui::CollectionView&) override { return FilterSelection::kSections; }
    long numberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElementOfKind(ui::CollectionView& collectionView,
                                                                                  const std::string& kind,
                                                                                  const ui::IndexPath& indexPath) override;
    // ui::CollectionViewDelegate
    void didSelectItemAtIndexPath(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    gfx::Size referenceSizeForHeaderInSection(ui::CollectionView& collectionView,
                                              const ui::CollectionViewFlowLayout& layout, long section) override;

private:
    FilterPanel(ui::ViewController& screen, std::shared_ptr<CustomButton> filterButton, Host host);
    void askForDictionary();
    // Opens the panel after the glyphs of every text it shows are drawn once
    // on a background queue, unless the filter button was tapped or the panel
    // closed meanwhile: the main thread then lays the panel out and draws it
    // in a fraction of the time the glyphs' first drawing takes.
    void openWhenGlyphsReady();
    void makeWindowButtons();
    void removeWindowButtons();
    void setTabBarHidden(bool hidden);
    void showSelection();
    void preferenceReplied(const fnd::Value& reply);
    void askToSetPreference();

    std::weak_ptr<ui::ViewController> m_screen;
    std::shared_ptr<CustomButton> m_filterButton;
    Host m_host;
    std::optional<FilterDictionary> m_dictionary;
    FilterSelection m_selection;
    bool m_selcted = false; // a confirmed choice stands
    long m_moves = 0;        // toggles and closings, to tell one since the dictionary came
    std::shared_ptr<ui::CollectionView> m_collection;
    std::shared_ptr<ui::Button> m_resetbutton;
    std::shared_ptr<ui::Button> m_makesurebutton;
    RequestGate m_askingDictionary;
    RequestGate m_askingPreference;
};
