#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Foundation/NotificationCenter.h"
#include "Messages/Kit/Emotion.h"
#include "UI/Dismissible.h"
#include "UI/TextView.h"
#include "UI/View.h"

namespace ui {
class Button;
} // namespace ui
class ChatBarMoreView;
class ChatBarMoreViewDelegate;
class EmotionPanel;

// What the input bar asks of its message screen (held weakly).
class ChatInputBarDelegate {
public:
    virtual ~ChatInputBarDelegate() = default;
    // The return key or the panel's send key with text typed.
    virtual void inputBarDidSendText(const std::string&) {}
    // A big emoticon was picked: it goes out at once.
    virtual void inputBarDidSelectBigEmotion(const Emotion&) {}
    // The bar together with what shows under it (keyboard or panel) is now
    // this high: the screen lays its table out above it. Told only when the
    // height differs from the last one told (at first the bar's own).
    virtual void inputBarDidChangeHeight(double) {}
};

// The chat's input bar: a text view whose return key sends, the emoticon
// key (its panel of sets, EmotionPanel, made when first opened) and the
// extras key (ChatBarMoreView, made when first opened, as wide as the bar and
// 80 points high before it sizes itself, with the conversation's type). The
// keyboard and the panels take turns under the bar; while one shows, the
// desktop's Esc puts it away (ui::Dismissible) before it leaves the chat.
// Named for the driver: "inputTextView", "faceButton", "moreButton".
class ChatInputBar : public ui::View, public ui::TextViewDelegate, public ui::Dismissible {
public:
    static constexpr double kBarHeight = 46;
    // The pictures of the emotion and extras keys while the keyboard shows.
    static constexpr const char* kFacePicture = "chatBar_face";
    static constexpr const char* kMorePicture = "chatBar_more";

    // `conversationType` 0 one-to-one, else group or room.
    static std::shared_ptr<ChatInputBar> create(const gfx::Rect& frame, long conversationType);

    void setDelegate(std::weak_ptr<ChatInputBarDelegate> delegate) { m_delegate = std::move(delegate); }
    void setMoreViewDelegate(std::weak_ptr<ChatBarMoreViewDelegate> delegate);
    void setEmotionSets(std::vector<EmotionSet> sets);

    // The bar plus what shows under it.
    double totalHeight() const;
    // Closes the keyboard and any panel.
    void endInput();
    ui::TextView& textView() { return *m_textView; }
    ChatBarMoreView* moreView() const { return m_moreView.get(); }

    // ui::TextViewDelegate
    bool shouldChangeTextInRange(ui::TextView& textView, ui::TextRange range, const std::string& text) override;
    // ui::Dismissible: the keyboard or the panel under the bar goes away, the typed text stays.
    void dismiss() override { endInput(); }
    bool isDismissible() const override { return m_below != Below::Nothing; }

protected:
    ChatInputBar(const gfx::Rect& frame, long conversationType);

private:
    enum class Below { Nothing, Keyboard, Emotions, More };

    void setup();
    void makeEmotionPanel();
    void show(Below below);
    void toggleEmotions();
    void toggleMore();
    void sendTyped();
    void deleteBackward();
    void keyboardWillShow(const fnd::Notification& notification);
    void keyboardWillHide(const fnd::Notification& notification);
    void heightChanged();

    long m_conversationType;
    std::weak_ptr<ChatInputBarDelegate> m_delegate;
    std::weak_ptr<ChatBarMoreViewDelegate> m_moreDelegate;
    std::shared_ptr<ui::TextView> m_textView;
    std::shared_ptr<ui::Button> m_faceButton;
    std::shared_ptr<ui::Button> m_moreButton;
    std::vector<EmotionSet> m_emotionSets; // until the emotion panel is first shown
    std::shared_ptr<EmotionPanel> m_emotions;
    std::shared_ptr<ChatBarMoreView> m_moreView;
    Below m_below = Below::Nothing;
    double m_keyboardHeight = 0;
    double m_reportedHeight = kBarHeight;
    std::vector<fnd::ObserverToken> m_keyboardObservers;
};
