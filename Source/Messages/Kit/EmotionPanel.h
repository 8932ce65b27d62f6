#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "Messages/Kit/Emotion.h"
#include "UI/ScrollViewDelegate.h"
#include "UI/View.h"

namespace ui {
class Button;
class PageControl;
class ScrollView;
} // namespace ui

// The emoticon panel under the chat's input bar: the emoticons of one set at
// a time in pages of rows and columns (a plain set's page ends in a delete
// key), page dots, and along the bottom one tab per set and the send key.
// The buttons carry names for the driver: "emotionSet0", "emotionSet1", ...
// for the tabs, an emoticon's name (a big one) or its text (a plain one).
class EmotionPanel : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr double kHeight = 200;

    static std::shared_ptr<EmotionPanel> create(const gfx::Rect& frame);

    void setSets(std::vector<EmotionSet> sets);
    long selectedSet() const { return m_selected; }
    void selectSet(long index);

    // A plain emoticon's text to put at the cursor, a big one to send at once.
    std::function<void(const Emotion&)> onEmotion;
    std::function<void()> onDelete;
    std::function<void()> onSend;

    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    explicit EmotionPanel(const gfx::Rect& frame) : ui::View(frame) {}

private:
    void build();
    void showSet();
    std::shared_ptr<ui::Button> makeEmotionButton(const Emotion& emotion, const EmotionSet& set, gfx::Rect frame);

    std::vector<EmotionSet> m_sets;
    long m_selected = 0;
    std::shared_ptr<ui::ScrollView> m_pages;
    std::shared_ptr<ui::PageControl> m_dots;
    std::shared_ptr<ui::View> m_tabs;
};
