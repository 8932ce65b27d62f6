/*
 * Runs the drop-down filter panel of three chip sections over a screen, opened and closed by
 * toggle. The first toggle fetches the filter dictionary and prepares its glyphs before opening;
 * m_moves numbers each toggle and closing, so an open that is still pending gets dropped. After
 * the opening animation, "重置" and "确定" are placed as window overlays. On closing, the selection
 * learns whether it was confirmed. "立即看看" fetches the user's investment preference and hands its
 * ids to the host, or offers to set one.
 */
#include "Projects/FilterPanel.h"

#include <cmath>

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/ReplyConvention.h"
#include "Core/ScreenOpeners.h"
#include "Core/ScreenRequest.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Core/helperTool.h"
#include "Foundation/Memory.h"
#include "Graphics/GlyphPreparation.h"
#include "Projects/shaixuanCell.h"
#include "Services/Analytics.h"
#include "UI/AlertController.h"
#include "UI/CollectionView.h"
#include "UI/Dismissible.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/TabBar.h"
#include "UI/TabBarController.h"
#include "UI/ViewController.h"
#include "UI/Window.h"

namespace {

constexpr const char* kHeaderIdentifier = "zorvheadcell";
constexpr double kAnimation = 0.1;
// The panel hangs 40 points below the top of the screen's view.
constexpr double kTop = 40;
constexpr gfx::Size kChipSize{70, 30};
constexpr double kLeastChipSpacing = 5;
constexpr double kChipSideInset = 16;

// The spacing of a full row of chips across `width`. Every row takes it, so
// the chips of a short last row stand under those of the rows above.
double chipSpacing(double width)
{
    // Example: a width of 375 leaves 343 of room, fitting floor(348 / 75) = 4 columns, so the
    // spacing is (343 - 280) / 3 = 21.
    const double room = width - 2 * kChipSideInset;
    const double columns = std::floor((room + kLeastChipSpacing) / (kChipSize.width + kLeastChipSpacing));
    // Below two columns there is no gap to spread, and this also avoids dividing by zero.
    if (columns < 2)
        return kLeastChipSpacing;
    return (room - columns * kChipSize.width) / (columns - 1);
}
// These titles are indexed by section, and viewForSupplementaryElementOfKind checks the index
// against kSections before reading them.
const char* const kSectionTitles[] = {"选择领域", "融资阶段", "按地域"};
constexpr gfx::Font kSectionFont = gfx::Font::system(18);
constexpr const char* kPreferencePrompt = "按投资偏好一键筛选项目";
constexpr gfx::Font kPromptFont = gfx::Font::system(14);
constexpr const char* kSeePreferenceTitle = "立即看看";
constexpr gfx::Font kSeePreferenceFont = gfx::Font::system(12);
constexpr const char* kResetTitle = "重置";
constexpr const char* kConfirmTitle = "确定";
constexpr gfx::Font kWindowButtonFont = gfx::Font::system(18);

std::shared_ptr<ui::Label> sectionLabel(const gfx::Rect& frame, const std::string& text)
{
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setBackgroundColor(gfx::Color::white());
    label->setFont(kSectionFont);
    label->setTextColor(HouseColors::secondaryText);
    return label;
}

std::shared_ptr<ui::Button> windowButton(const gfx::Rect& frame, const std::string& title, gfx::Color background)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setBackgroundColor(background);
    button->setTitle(title);
    button->setTitleColor(gfx::Color::white());
    button->titleLabel().setFont(kWindowButtonFont);
    return button;
}

// Every text the open panel shows, by font: the chips' and the fixed ones.
std::vector<gfx::TextsInFont> panelTexts(const FilterDictionary& dictionary)
{
    // These fonts are the same ones the chips, headers and window buttons are drawn with, so the
    // prepared glyphs match what the panel shows.
    gfx::TextsInFont chips {shaixuanCell::kTextFont, {}};
    for (long section = 0; section < FilterSelection::kSections; ++section)
        for (const filterMd& entry : dictionary.section(section))
            chips.texts.push_back(entry.name);
    return {std::move(chips),
            {kSectionFont, {std::begin(kSectionTitles), std::end(kSectionTitles)}},
            {kPromptFont, {kPreferencePrompt}},
            {kSeePreferenceFont, {kSeePreferenceTitle}},
            {kWindowButtonFont, {kResetTitle, kConfirmTitle}}};
}

// The open panel's chips: Esc closes the panel as "筛选" does.
class PanelCollection : public ui::CollectionView, public ui::Dismissible {
public:
    static std::shared_ptr<PanelCollection> create(const gfx::Rect& frame, const ui::CollectionViewFlowLayout& layout,
                                                   std::function<void()> close)
    {
        return std::shared_ptr<PanelCollection>(new PanelCollection(frame, layout, std::move(close)));
    }

    void dismiss() override
    {
        // The callback is copied before it is called, so it stays alive even if closing releases
        // this view.
        if (auto close = m_close)
            close();
    }

private:
    PanelCollection(const gfx::Rect& frame, const ui::CollectionViewFlowLayout& layout, std::function<void()> close)
        : ui::CollectionView(frame, layout)
        , m_close(std::move(close))
    {
    }

    std::function<void()> m_close;
};

} // namespace

std::shared_ptr<FilterPanel> FilterPanel::create(ui::ViewController& screen, std::shared_ptr<CustomButton> filterButton,
                                                 Host host)
{
    return std::shared_ptr<FilterPanel>(new FilterPanel(screen, std::move(filterButton), std::move(host)));
}

// Only a weak reference to the screen is kept, so the panel never keeps its screen alive.
FilterPanel::FilterPanel(ui::ViewController& screen, std::shared_ptr<CustomButton> filterButton, Host host)
    : m_screen(screen.weak_from_this())
    , m_filterButton(std::move(filterButton))
    , m_host(std::move(host))
{
}

FilterPanel::~FilterPanel()
{
    // The buttons live in the window, not in the panel, so they have to be taken off when the
    // panel goes.
    removeWindowButtons();
}

void FilterPanel::toggle()
{
    // Each toggle bumps m_moves. A dictionary open that is still waiting for its glyphs sees a
    // different value and gives up.
    ++m_moves;
    if (!m_dictionary)
        askForDictionary();
    else if (isOpen())
        removeCollectionview();
    else
        addCollectionview();
}

void FilterPanel::askForDictionary()
{
    std::shared_ptr<ui::ViewController> screen = m_screen.lock();
    // The gate stays closed while a dictionary request runs, so taps before the reply do not send
    // another request.
    if (!screen || !m_askingDictionary.isOpen())
        return;
    // The reply holds the panel strongly until it arrives.
    auto self = shared_from_this();
    ZVUser::getProjectDictWithBlock(ScreenRequest(*screen).holding(m_askingDictionary).onSuccess(
        [self](const fnd::Value& reply) {
            self->m_dictionary = FilterDictionary::fromReply(reply);
            self->openWhenGlyphsReady();
        }));
}

void FilterPanel::openWhenGlyphsReady()
{
    // The panel opens only once its texts' glyphs are ready. The count is captured here, after the
    // reply, so a toggle or closing during glyph preparation cancels the open.
    gfx::prepareGlyphs(panelTexts(*m_dictionary), ui::Screen::main().scale(),
                       [weakSelf = weak_from_this(), moves = m_moves] {
                           auto self = weakSelf.lock();
                           // A tap or a closing meanwhile decided for itself.
                           if (self && self->m_moves == moves)
                               self->addCollectionview();
                       });
}

void FilterPanel::addCollectionview()
{
    std::shared_ptr<ui::ViewController> screen = m_screen.lock();
    // Nothing happens when the screen is gone or the panel is already open.
    if (!screen || isOpen())
        return;
    ui::CollectionViewFlowLayout layout;
    layout.itemSize = kChipSize;
    layout.minimumInteritemSpacing = chipSpacing(screenWidth());
    layout.sectionInset = {12, kChipSideInset, 12, kChipSideInset};
    std::weak_ptr<FilterPanel> weakSelf = weak_from_this();
    // The panel starts 0 high at kTop and grows to its full height in the animation below.
    m_collection = PanelCollection::create({0, kTop, screenWidth(), 0}, layout, [weakSelf] {
        if (auto self = weakSelf.lock())
            self->removeCollectionview();
    });
    m_collection->setName("filterPanel");
    m_collection->registerClass<shaixuanCell>(shaixuanCell::kReuseIdentifier);
    m_collection->registerSupplementaryClass<ui::CollectionReusableView>(ui::kCollectionElementKindSectionHeader,
                                                                          kHeaderIdentifier);
    m_collection->setBackgroundColor(gfx::Color::white());
    m_collection->setShowsVerticalScrollIndicator(false);
    m_collection->setDataSource(fnd::weakRef(this));
    m_collection->setDelegate(fnd::weakRef(this));
    // The earlier selection is applied before the panel is shown, so the chips chosen before come
    // back selected.
    showSelection();
    screen->view()->addSubview(m_collection);
    // `type` marks the filter button as open; removeCollectionview clears it.
    m_filterButton->type = true;

    std::weak_ptr<ui::CollectionView> opened = m_collection;
    ui::View::animate(kAnimation, [this] {
        // The open height is the screen height minus 134, e.g. 533 on a 667-high screen.
        m_collection->setFrame({0, kTop, screenWidth(), screenHeight() - 134});
        setTabBarHidden(true);
    }, [weakSelf, opened](bool) {
        // The panel may have closed, or closed and opened again, meanwhile.
        auto self = weakSelf.lock();
        if (self && self->m_collection && self->m_collection == opened.lock())
            self->makeWindowButtons();
    });
}

void FilterPanel::removeCollectionview()
{
    // Bumping the count drops any open still waiting for its glyphs.
    ++m_moves;
    removeWindowButtons();
    setTabBarHidden(false);
    // m_collection is emptied at once, so the opening animation's completion no longer matches it
    // and adds no buttons. The local copy keeps the view alive until the closing animation ends.
    if (std::shared_ptr<ui::CollectionView> closing = std::move(m_collection)) {
        m_filterButton->type = false;
        ui::View::animate(kAnimation, [closing] { closing->setFrame({0, 94, screenWidth(), 0}); },
                          [closing](bool) { closing->removeFromSuperview(); });
    }
    // This passes m_selcted, which makesureaction sets just before closing and resetaciton clears.
    m_selection.closePanel(m_selcted);
}

void FilterPanel::makeWindowButtons()
{
    std::shared_ptr<ui::ViewController> screen = m_screen.lock();
    ui::Window* window = screen && screen->view() ? screen->view()->window() : nullptr;
    // The buttons are window overlays, so without a window none are placed.
    if (!window)
        return;
    const double width = screenWidth();
    const double top = screenHeight() - 40;
    // The buttons are made on the first opening and reused afterwards; each opening adds them to
    // the window again.
    if (!m_resetbutton) {
        // On a 375-wide screen, "重置" spans 0 to 93.75 and "确定" takes the remaining 281.25, both 40
        // high at the bottom edge.
        m_resetbutton = windowButton({0, top, width / 4, 40}, kResetTitle, HouseColors::line);
        m_resetbutton->setName("resetbutton");
        m_resetbutton->addTarget(fnd::weakRef(this), &FilterPanel::resetaciton);
        m_makesurebutton = windowButton({width / 4, top, 3 * width / 4, 40}, kConfirmTitle, HouseColors::highlight);
        m_makesurebutton->setName("makesurebutton");
        m_makesurebutton->addTarget(fnd::weakRef(this), &FilterPanel::makesureaction);
    }
    window->addOverlayView(m_resetbutton, *screen);
    window->addOverlayView(m_makesurebutton, *screen);
}

void FilterPanel::removeWindowButtons()
{
    // Before the first opening the buttons do not exist yet, so each one is checked.
    for (const auto& button : {m_makesurebutton, m_resetbutton}) {
        if (button)
            button->removeFromSuperview();
    }
}

void FilterPanel::bringButtonsToFront()
{
    // Only the buttons currently in a superview are raised.
    for (const auto& button : {m_resetbutton, m_makesurebutton}) {
        if (button && button->superview())
            button->superview()->bringSubviewToFront(*button);
    }
}

void FilterPanel::setTabBarHidden(bool hidden)
{
    std::shared_ptr<ui::ViewController> screen = m_screen.lock();
    if (ui::TabBarController* tabs = screen ? screen->tabBarController() : nullptr)
        tabs->tabBar().setHidden(hidden);
}

// The collection's selected items are set from m_selection, which holds the chosen index paths
// even while the panel is closed.
void FilterPanel::showSelection()
{
    if (m_collection)
        m_collection->setIndexPathsForSelectedItems(m_selection.selectedarray());
}

// Clears the choices and the confirmed flag; the panel stays open.
void FilterPanel::resetaciton(ui::Button&)
{
    m_selcted = false;
    m_selection.reset();
    showSelection();
}

void FilterPanel::makesureaction(ui::Button&)
{
    // The flag is set before closing, so closePanel sees a confirmed selection.
    m_selcted = true;
    removeCollectionview();
    svc::Analytics::shared().event("filter");
    // Without a dictionary, the host receives empty texts.
    FilterTexts texts = m_dictionary ? m_selection.filterTexts(*m_dictionary) : FilterTexts {};
    if (m_host.confirmed)
        m_host.confirmed(texts);
}

void FilterPanel::seePreference(ui::Button&)
{
    std::shared_ptr<ui::ViewController> screen = m_screen.lock();
    // One preference request at a time, held by its own gate.
    if (!screen || !m_askingPreference.isOpen())
        return;
    auto self = shared_from_this();
    ZVUser::getFavoriteWithblock(ScreenRequest(*screen).holding(m_askingPreference).onSuccess(
        [self](const fnd::Value& reply) { self->preferenceReplied(reply); }));
}

void FilterPanel::preferenceReplied(const fnd::Value& reply)
{
    // Null or absent data holds no preference, as the empty text does. Told
    // apart without printing the data: a record of thousands of rows would
    // be printed on the main thread only to be found not empty.
    const fnd::Value& data = fnd::at(reply, "data");
    if (data.is_null() || (data.is_string() && data.get_ref<const std::string&>().empty())) {
        askToSetPreference();
        return;
    }
    // The three ids are read from the reply under these exact keys and passed to the host as text.
    FilterTexts ids {fnd::displayText(fnd::at(data, "fieldId")), fnd::displayText(fnd::at(data, "raundId")),
                     fnd::displayText(fnd::at(data, "cityId"))};
    // The panel closes before the host hears of the preference.
    removeCollectionview();
    if (m_host.preferenceApplied)
        m_host.preferenceApplied(ids);
}

void FilterPanel::askToSetPreference()
{
    std::shared_ptr<ui::ViewController> screen = m_screen.lock();
    if (!screen)
        return;
    auto alert = ui::AlertController::create("提示", "还没有设置过投资偏好，是否设置");
    std::weak_ptr<FilterPanel> weakSelf = weak_from_this();
    alert->addAction({"确定", ui::AlertActionStyle::Default, [weakSelf](const ui::AlertAction&) {
                          auto self = weakSelf.lock();
                          auto screen = self ? self->m_screen.lock() : nullptr;
                          ui::NavigationController* navigation = screen ? screen->navigationController() : nullptr;
                          if (!navigation)
                              return;
                          // The overlay buttons are sent behind the window's other views, so they
                          // do not cover the preference form pushed next.
                          for (const auto& button : {self->m_resetbutton, self->m_makesurebutton}) {
                              if (button && button->superview())
                                  button->superview()->sendSubviewToBack(*button);
                          }
                          ScreenOpeners::shared().openPreferenceForm(*navigation, 1, [] { helperTool::showMessage("设置成功"); });
                      }});
    alert->addAction({"取消", ui::AlertActionStyle::Cancel, {}});
    screen->present(alert, true);
}

long FilterPanel::numberOfItemsInSection(ui::CollectionView&, long section)
{
    // With no dictionary yet, every section is empty.
    if (!m_dictionary)
        return 0;
    if (section < 0 || section >= FilterSelection::kSections)
        return 1;
    return static_cast<long>(m_dictionary->section(section).size());
}

std::shared_ptr<ui::CollectionViewCell> FilterPanel::cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                            const ui::IndexPath& indexPath)
{
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(shaixuanCell::kReuseIdentifier, indexPath);
    auto* chip = dynamic_cast<shaixuanCell*>(cell.get());
    if (chip && m_dictionary) {
        const std::vector<filterMd>& entries = m_dictionary->section(indexPath.section);
        // An item index outside the section's entries gives a chip with empty text.
        bool held = indexPath.item() >= 0 && indexPath.item() < static_cast<long>(entries.size());
        chip->lable().setText(held ? entries[static_cast<size_t>(indexPath.item())].name : "");
    }
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> FilterPanel::viewForSupplementaryElementOfKind(
    ui::CollectionView& collectionView, const std::string& kind, const ui::IndexPath& indexPath)
{
    auto header = collectionView.dequeueReusableSupplementaryViewOfKind(kind, kHeaderIdentifier, indexPath);
    header->setBackgroundColor(gfx::Color::white());
    // Headers are reused, so the old subviews are removed before building the new ones.
    for (const auto& subview : std::vector<std::shared_ptr<ui::View>>(header->subviews()))
        subview->removeFromSuperview();
    const double width = screenWidth();
    const long section = indexPath.section;
    double labelTop = 0;
    // Section 0's header carries the preference band above its title, which is why
    // referenceSizeForHeaderInSection makes it 80 high.
    if (section == 0) {
        auto band = ui::View::create({0, 0, width, 40});
        band->setBackgroundColor(HouseColors::listBackground);
        auto prompt = ui::Label::create({16, 0, width * 3 / 4, 40});
        prompt->setText(kPreferencePrompt);
        prompt->setFont(kPromptFont);
        prompt->setTextColor(HouseColors::secondaryText);
        band->addSubview(prompt);
        // The button sits 76 points from the right edge, e.g. at x 299 on a 375-wide screen.
        auto setbutton = ui::Button::create(ui::ButtonType::Custom, {width - 76, 0, 48, 40});
        setbutton->setTitle(kSeePreferenceTitle);
        setbutton->titleLabel().setFont(kSeePreferenceFont);
        setbutton->setTitleColor(HouseColors::highlight);
        setbutton->addTarget(fnd::weakRef(this), &FilterPanel::seePreference);
        band->addSubview(setbutton);
        header->addSubview(band);
        labelTop = 40;
    }
    if (section >= 0 && section < FilterSelection::kSections)
        header->addSubview(sectionLabel({16, labelTop, width / 2, 40}, kSectionTitles[section]));
    return header;
}

void FilterPanel::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath)
{
    // m_selection decides what a tap chooses, and the whole selection is then shown again from it.
    m_selection.choose(indexPath);
    showSelection();
}

gfx::Size FilterPanel::referenceSizeForHeaderInSection(ui::CollectionView&, const ui::CollectionViewFlowLayout&,
                                                       long section)
{
    // 80 for section 0, made of the 40-point band and the 40-point title; other sections get only
    // the 40-point title.
    return {100, section == 0 ? 80.0 : 40.0};
}
