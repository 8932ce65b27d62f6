/*
 * Builds the emoticon panel: a paging scroll view of emoticon buttons, page dots under it, and a
 * tab strip with one tab per set plus a send key. create sets the background and calls build once,
 * which makes the three fixed containers. setSets and selectSet then call showSet, which empties
 * the pages and tabs and fills them again for the selected set. Buttons hold the panel weakly and
 * report through onEmotion, onDelete and onSend. The scroll delegate moves the dots to the page
 * that came to rest.
 */
#include "Messages/Kit/EmotionPanel.h"

#include <algorithm>
#include <cmath>

#include "Core/HouseLook.h"
#include "Foundation/Memory.h"
#include "Graphics/Image.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/PageControl.h"
#include "UI/ScrollView.h"

namespace {

// The tab strip and dots take fixed heights at the bottom; the pages get the rest of kHeight, 200
// - 40 - 16 = 144 points.
constexpr double kTabHeight = 40;
constexpr double kDotsHeight = 16;
constexpr double kTabWidth = 50;
constexpr double kSendWidth = 60;
const gfx::Color kPanelColor = HouseColors::chatPanel;
const gfx::Color kTabSelected = gfx::Color::rgb(222, 222, 226);
const gfx::Color kGlyphColor = HouseColors::text;

} // namespace

std::shared_ptr<EmotionPanel> EmotionPanel::create(const gfx::Rect& frame)
{
    // The panel is built through new because the constructor is protected; build runs only once
    // the shared_ptr owns the panel.
    auto panel = std::shared_ptr<EmotionPanel>(new EmotionPanel(frame));
    panel->setBackgroundColor(kPanelColor);
    panel->build();
    return panel;
}

void EmotionPanel::build()
{
    const double width = frame().width();
    // The rows come from the constant kHeight, not the frame's height, so the tab strip always
    // sits 40 points above kHeight.
    m_pages = ui::ScrollView::create({0, 0, width, kHeight - kTabHeight - kDotsHeight});
    m_pages->setPagingEnabled(true);
    m_pages->setShowsHorizontalScrollIndicator(false);
    // As the delegate, the panel has scrollViewDidEndDecelerating called, which keeps the dots in
    // step with the page shown.
    m_pages->setDelegate(fnd::weakRef(this));
    m_pages->setName("emotionPages");
    addSubview(m_pages);
    m_dots = ui::PageControl::create({0, kHeight - kTabHeight - kDotsHeight, width, kDotsHeight});
    // With a single page, the dots are hidden.
    m_dots->setHidesForSinglePage(true);
    m_dots->setPageIndicatorTintColor(gfx::Color::rgb(200, 200, 200));
    m_dots->setCurrentPageIndicatorTintColor(gfx::Color::rgb(120, 120, 120));
    addSubview(m_dots);
    m_tabs = ui::View::create({0, kHeight - kTabHeight, width, kTabHeight});
    m_tabs->setBackgroundColor(gfx::Color::white());
    addSubview(m_tabs);
}

void EmotionPanel::setSets(std::vector<EmotionSet> sets)
{
    m_sets = std::move(sets);
    m_selected = 0;
    showSet();
}

void EmotionPanel::selectSet(long index)
{
    if (index < 0 || index >= static_cast<long>(m_sets.size()))
        return;
    m_selected = index;
    showSet();
}

void EmotionPanel::showSet()
{
    // The subview lists are copied before the loop because removeFromSuperview changes the list
    // being walked; everything from the earlier set goes, including the send key.
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>(m_pages->subviews()))
        view->removeFromSuperview();
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>(m_tabs->subviews()))
        view->removeFromSuperview();
    const double width = frame().width();
    for (size_t index = 0; index < m_sets.size(); ++index) {
        // Tab i starts at i × 50 points from the left, and its 28-point image is centred in the 50
        // by 40 tab.
        auto tab = ui::Button::create(ui::ButtonType::Custom, {index * kTabWidth, 0, kTabWidth, kTabHeight});
        tab->setImage(gfx::imageNamed(m_sets[index].tabImage));
        tab->imageView().setFrame({kTabWidth / 2 - 14, kTabHeight / 2 - 14, 28, 28});
        tab->setName("emotionSet" + std::to_string(index));
        tab->setBackgroundColor(static_cast<long>(index) == m_selected ? kTabSelected : gfx::Color::white());
        // index is captured by value, so each tab selects its own set even after the loop has
        // moved on.
        tab->addAction([weak = fnd::weakRef(this), index](ui::Button&) {
            if (auto self = weak.lock())
                self->selectSet(static_cast<long>(index));
        });
        m_tabs->addSubview(tab);
    }
    auto send = ui::Button::create(ui::ButtonType::Custom, {width - kSendWidth, 0, kSendWidth, kTabHeight});
    send->setTitle("发送");
    send->setTitleColor(gfx::Color::white());
    send->setBackgroundColor(HouseColors::themeRed);
    send->titleLabel().setFont(gfx::Font::system(15));
    send->addAction([weak = fnd::weakRef(this)](ui::Button&) {
        if (auto self = weak.lock(); self && self->onSend)
            self->onSend();
    });
    m_tabs->addSubview(send);

    // This is reached only when there are no sets, since setSets and selectSet otherwise keep
    // m_selected in range; the tabs still show the send key.
    if (m_selected >= static_cast<long>(m_sets.size())) {
        m_dots->setNumberOfPages(0);
        return;
    }
    const EmotionSet& set = m_sets[static_cast<size_t>(m_selected)];
    const bool plain = set.kind == EmotionKind::Plain;
    const long rows = std::max(1L, set.rows);
    const long columns = std::max(1L, set.columns);
    // A plain set gives the last cell of each page to the delete key. Example: 3 rows by 7 columns
    // is 21 cells, so 20 emoticons fit per page, and 45 emoticons make (45 + 19) / 20 = 3 pages.
    const long perPage = plain ? rows * columns - 1 : rows * columns;
    const long count = static_cast<long>(set.emotions.size());
    // There is at least one page, so an empty set still shows one page, and a plain one still
    // shows its delete key.
    const long pages = std::max(1L, (count + perPage - 1) / perPage);
    const gfx::Size area = m_pages->frame().size;
    const double cellWidth = width / static_cast<double>(columns);
    const double cellHeight = area.height / static_cast<double>(rows);
    for (long page = 0; page < pages; ++page) {
        for (long slot = 0; slot < perPage && page * perPage + slot < count; ++slot) {
            // Slot 8 with 7 columns lands in column 1, row 1, shifted right by one panel width per
            // page.
            const gfx::Rect cell{page * width + static_cast<double>(slot % columns) * cellWidth,
                                 static_cast<double>(slot / columns) * cellHeight, cellWidth, cellHeight};
            m_pages->addSubview(makeEmotionButton(set.emotions[static_cast<size_t>(page * perPage + slot)], set, cell));
        }
        if (plain) {
            // The delete key takes the bottom-right cell of every page, the one cell that perPage
            // left free.
            auto erase = ui::Button::create(ui::ButtonType::Custom,
                                            {page * width + static_cast<double>(columns - 1) * cellWidth,
                                             static_cast<double>(rows - 1) * cellHeight, cellWidth, cellHeight});
            erase->setTitle("⌫");
            erase->setTitleColor(HouseColors::secondaryText);
            erase->titleLabel().setFont(gfx::Font::system(22));
            erase->setName("emotionDelete");
            erase->addAction([weak = fnd::weakRef(this)](ui::Button&) {
                if (auto self = weak.lock(); self && self->onDelete)
                    self->onDelete();
            });
            m_pages->addSubview(erase);
        }
    }
    // The content is one panel width per page, so paging stops at each page. The offset and dots
    // go back to the first page whenever a set is shown.
    m_pages->setContentSize({pages * width, area.height});
    m_pages->setContentOffset({0, 0});
    m_dots->setNumberOfPages(pages);
    m_dots->setCurrentPage(0);
}

std::shared_ptr<ui::Button> EmotionPanel::makeEmotionButton(const Emotion& emotion, const EmotionSet& set,
                                                            gfx::Rect frame)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    if (set.kind == EmotionKind::Plain) {
        // A plain emoticon is drawn as its text, and the same text names the button.
        button->setTitle(emotion.emotionId);
        // Drawn on the light panel: the button's own white title would vanish.
        button->setTitleColor(kGlyphColor);
        button->titleLabel().setFont(gfx::Font::system(24));
        button->setName(emotion.emotionId);
    } else {
        // The picture is a square 16 points smaller than the cell's shorter side, centred across
        // and 4 points from the top. A 75 by 72 cell gives a 56-point side at x 9.5.
        const double side = std::min(frame.width(), frame.height()) - 16;
        auto picture = ui::ImageView::createNamed(emotion.thumbnail, {(frame.width() - side) / 2, 4, side, side});
        picture->setContentMode(gfx::ContentMode::ScaleAspectFit);
        button->addSubview(picture);
        button->setName(emotion.name);
    }
    // The emoticon is copied into the action, so a tap reports it without reading m_sets again.
    button->addAction([weak = fnd::weakRef(this), emotion](ui::Button&) {
        if (auto self = weak.lock(); self && self->onEmotion)
            self->onEmotion(emotion);
    });
    return button;
}

void EmotionPanel::scrollViewDidEndDecelerating(ui::ScrollView& scrollView)
{
    const double width = scrollView.frame().width();
    // The offset is rounded to the nearest page: 560 over a width of 375 is 1.49, plus 0.5 floors
    // to page 1, and 750 gives page 2. A zero width is skipped so the division never runs.
    if (width > 0)
        m_dots->setCurrentPage(static_cast<long>(std::floor(scrollView.contentOffset().x / width + 0.5)));
}
