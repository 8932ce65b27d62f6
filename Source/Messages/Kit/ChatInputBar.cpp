/*
 * Builds the chat's input bar and switches what sits under it (nothing, the keyboard, the emotion
 * panel or the extras view) through show(). show() is the only place that sets m_below; it also
 * hides the panels not chosen, swaps the face key's picture and reports a new total height to the
 * delegate. Both panels are made by their toggles on first use, and emotion sets given before then
 * wait in m_emotionSets. Keyboard notifications observed in setup() move the state to Keyboard and
 * back. Typed text leaves through sendTyped(), reached from the return key or the panel's send
 * key.
 */
#include "Messages/Kit/ChatInputBar.h"

#include <utility>

#include "Foundation/Memory.h"
#include "Graphics/Image.h"
#include "Messages/ChatBarMoreView.h"
#include "Messages/Kit/EmotionPanel.h"
#include "UI/Button.h"
#include "UI/Keyboard.h"

namespace {

constexpr double kKeySide = 34;
constexpr double kMargin = 6;
constexpr double kMoreViewFirstHeight = 80;
const gfx::Color kBarColor = gfx::Color::rgb(245, 245, 247);
const gfx::Color kBorderColor = gfx::Color::rgb(210, 210, 214);

// The text without its last character (a whole UTF-8 sequence).
std::string withoutLastCharacter(const std::string& text)
{
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte of the last sequence
    // and cuts there. For "a" followed by a four-byte character (5 bytes), end goes 4, 3, 2, 1,
    // stops on the lead byte at 1 and leaves "a". An empty text stays empty.
    size_t end = text.size();
    while (end > 0) {
        --end;
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80)
            break;
    }
    return text.substr(0, end);
}

} // namespace

std::shared_ptr<ChatInputBar> ChatInputBar::create(const gfx::Rect& frame, long conversationType)
{
    // setup() runs only once the shared_ptr owns the bar, because it takes fnd::weakRef(this) for
    // the text view's delegate, the button actions and the keyboard observers.
    auto bar = std::shared_ptr<ChatInputBar>(new ChatInputBar(frame, conversationType));
    bar->setup();
    return bar;
}

ChatInputBar::ChatInputBar(const gfx::Rect& frame, long conversationType)
    : ui::View(frame)
    , m_conversationType(conversationType)
{
}

void ChatInputBar::setup()
{
    const double width = frame().width();
    setBackgroundColor(kBarColor);
    auto line = ui::View::create({0, 0, width, 0.5});
    line->setBackgroundColor(kBorderColor);
    addSubview(line);
    // Leaves room on the right for both keys. For a bar 375 wide the text view is 375 - 94 = 281
    // wide starting at x 8, the face key sits at 295 and the extras key at 335.
    m_textView = ui::TextView::create({kMargin + 2, 7, width - 2 * kMargin - 2 * (kKeySide + kMargin) - 2, 32});
    m_textView->setName("inputTextView");
    m_textView->setFont(gfx::Font::system(16));
    m_textView->setBackgroundColor(gfx::Color::white());
    m_textView->setBorderColor(kBorderColor);
    m_textView->setBorderWidth(0.5);
    m_textView->setCornerRadius(5);
    m_textView->setDelegate(fnd::weakRef(this));
    addSubview(m_textView);
    m_faceButton = ui::Button::create(ui::ButtonType::Custom,
                                      {width - 2 * (kKeySide + kMargin), 6, kKeySide, kKeySide});
    m_faceButton->setImage(gfx::imageNamed(kFacePicture));
    m_faceButton->setName("faceButton");
    // The capture is weak so that the bar's own subview does not hold the bar.
    m_faceButton->addAction([weak = fnd::weakRef(this)](ui::Button&) {
        if (auto self = weak.lock())
            self->toggleEmotions();
    });
    addSubview(m_faceButton);
    m_moreButton = ui::Button::create(ui::ButtonType::Custom, {width - kKeySide - kMargin, 6, kKeySide, kKeySide});
    m_moreButton->setImage(gfx::imageNamed(kMorePicture));
    m_moreButton->setName("moreButton");
    m_moreButton->addAction([weak = fnd::weakRef(this)](ui::Button&) {
        if (auto self = weak.lock())
            self->toggleMore();
    });
    addSubview(m_moreButton);

    fnd::NotificationCenter& center = fnd::NotificationCenter::defaultCenter();
    // Through fnd::weakMethod, a notification that arrives after the bar is gone reaches nothing.
    // The tokens are kept for as long as the bar lives.
    m_keyboardObservers.push_back(
        center.addObserver(ui::kKeyboardWillShowNotification, nullptr, fnd::weakMethod(this, &ChatInputBar::keyboardWillShow)));
    m_keyboardObservers.push_back(
        center.addObserver(ui::kKeyboardWillHideNotification, nullptr, fnd::weakMethod(this, &ChatInputBar::keyboardWillHide)));
    // The panels are placed at y = kBarHeight, below the bar strip, so they stay visible outside a
    // frame that is only as tall as the bar.
    setClipsToBounds(false);
}

void ChatInputBar::setMoreViewDelegate(std::weak_ptr<ChatBarMoreViewDelegate> delegate)
{
    // The delegate is stored for an extras view that toggleMore() makes later, and is passed on at
    // once if that view already exists.
    m_moreDelegate = std::move(delegate);
    if (m_moreView)
        m_moreView->setDelegate(m_moreDelegate);
}

void ChatInputBar::setEmotionSets(std::vector<EmotionSet> sets)
{
    if (m_emotions)
        m_emotions->setSets(std::move(sets));
    else
        m_emotionSets = std::move(sets);
}

void ChatInputBar::makeEmotionPanel()
{
    m_emotions = EmotionPanel::create({0, kBarHeight, frame().width(), EmotionPanel::kHeight});
    m_emotions->setHidden(true);
    std::weak_ptr<ChatInputBar> weak = fnd::weakRef(this);
    m_emotions->onEmotion = [weak](const Emotion& emotion) {
        auto self = weak.lock();
        if (!self)
            return;
        if (emotion.kind == EmotionKind::Plain)
            self->m_textView->setText(self->m_textView->text() + emotion.emotionId);
        else if (auto delegate = self->m_delegate.lock())
            delegate->inputBarDidSelectBigEmotion(emotion);
    };
    m_emotions->onDelete = [weak] {
        if (auto self = weak.lock())
            self->deleteBackward();
    };
    m_emotions->onSend = [weak] {
        if (auto self = weak.lock())
            self->sendTyped();
    };
    // The panel takes the waiting sets, and std::exchange leaves m_emotionSets empty.
    m_emotions->setSets(std::exchange(m_emotionSets, {}));
    addSubview(m_emotions);
}

double ChatInputBar::totalHeight() const
{
    switch (m_below) {
    case Below::Keyboard:
        // For example, a keyboard 291 high gives 46 + 291 = 337.
        return kBarHeight + m_keyboardHeight;
    case Below::Emotions:
        return kBarHeight + EmotionPanel::kHeight;
    case Below::More:
        // This uses the view's current height: 80 at first (total 126) until it sizes itself.
        return kBarHeight + (m_moreView ? m_moreView->frame().height() : 0);
    case Below::Nothing:
        break;
    }
    return kBarHeight;
}

void ChatInputBar::endInput()
{
    // If the keyboard's hide notification follows, keyboardWillHide finds the state already at
    // Nothing, and heightChanged() drops the repeat.
    m_textView->resignFirstResponder();
    show(Below::Nothing);
}

void ChatInputBar::show(Below below)
{
    m_below = below;
    if (m_emotions)
        m_emotions->setHidden(below != Below::Emotions);
    if (m_moreView)
        m_moreView->setHidden(below != Below::More);
    // While the emotion panel shows, the face key shows the keyboard picture; tapping it again
    // takes the branch that brings the keyboard back.
    m_faceButton->setImage(gfx::imageNamed(below == Below::Emotions ? "chatBar_keyboard" : kFacePicture));
    heightChanged();
}

void ChatInputBar::toggleEmotions()
{
    if (m_below == Below::Emotions) {
        // Only the responder changes here. The keyboard-will-show notification then calls
        // show(Below::Keyboard), which hides the panel.
        m_textView->becomeFirstResponder();
        return;
    }
    // Made when first asked for: laying out its emoji would cost every
    // opening of the chat, though most never show it.
    if (!m_emotions)
        makeEmotionPanel();
    // A hide notification that arrives after show(Emotions) finds m_below no longer at Keyboard,
    // so the panel stays up.
    m_textView->resignFirstResponder();
    show(Below::Emotions);
}

void ChatInputBar::toggleMore()
{
    if (m_below == Below::More) {
        m_textView->becomeFirstResponder();
        return;
    }
    if (!m_moreView) {
        // The view starts 80 high with the conversation's type and the extras delegate stored so
        // far.
        m_moreView = ChatBarMoreView::create({0, kBarHeight, frame().width(), kMoreViewFirstHeight}, m_conversationType);
        m_moreView->setDelegate(m_moreDelegate);
        addSubview(m_moreView);
    }
    m_textView->resignFirstResponder();
    show(Below::More);
}

bool ChatInputBar::shouldChangeTextInRange(ui::TextView&, ui::TextRange, const std::string& text)
{
    // Only a replacement that is exactly "\n" counts as the return key; pasted text that contains
    // newlines goes in as typed. Returning false keeps the newline out of the view.
    if (text != "\n")
        return true;
    sendTyped();
    return false;
}

void ChatInputBar::sendTyped()
{
    const std::string text = m_textView->text();
    // Text made only of spaces and newlines, such as "  \n", is neither sent nor cleared. Any
    // other text is sent unchanged, surrounding spaces included.
    if (text.find_first_not_of(" \n") == std::string::npos)
        return;
    // The view is emptied before the delegate is told; the local copy is what gets sent.
    m_textView->setText("");
    if (auto delegate = m_delegate.lock())
        delegate->inputBarDidSendText(text);
}

void ChatInputBar::deleteBackward() { m_textView->setText(withoutLastCharacter(m_textView->text())); }

void ChatInputBar::keyboardWillShow(const fnd::Notification& notification)
{
    // A keyboard raised for some other responder leaves the bar as it is.
    if (!m_textView->isFirstResponder())
        return;
    m_keyboardHeight = ui::Keyboard::endFrame(notification.userInfo).height();
    show(Below::Keyboard);
}

void ChatInputBar::keyboardWillHide(const fnd::Notification&)
{
    // If a panel replaced the keyboard, the hide notification leaves that panel showing.
    if (m_below == Below::Keyboard)
        show(Below::Nothing);
}

void ChatInputBar::heightChanged()
{
    // Closing what is already closed (every drag of the messages does) is no change.
    const double height = totalHeight();
    // m_reportedHeight starts at kBarHeight, so a first show(Nothing) reports nothing.
    if (height == m_reportedHeight)
        return;
    m_reportedHeight = height;
    if (auto delegate = m_delegate.lock())
        delegate->inputBarDidChangeHeight(height);
}
