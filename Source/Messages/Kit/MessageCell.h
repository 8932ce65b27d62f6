#pragma once
#include <functional>
#include <memory>
#include <string>
#include "UI/TableViewCell.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
} // namespace ui
struct MessageLayout;
struct MessageModel;
class StretchImageView;

// One message of the chat: the sender's avatar and name, the bubble with the
// text, picture, big emoticon or captioned kind (voice, video, location,
// file), and for the user's own message its sending state (a spinner while
// it goes, a resend button when it failed). Laid out by MessageLayout; the
// look comes from MessageCellLook. Every field is set on each setModel, so a
// reused cell keeps nothing of its earlier row.
class MessageCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "MessageCell";
    // The kit's picture of one user, shown until (or instead of) an avatar.
    static constexpr const char* kDefaultAvatar = "user_single";
    // The size of the sender's name over a bubble.
    static constexpr double kNameFontSize = 12;

    static std::shared_ptr<MessageCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    void setModel(std::shared_ptr<MessageModel> model, double width);
    const std::shared_ptr<MessageModel>& model() const { return m_model; }
    // The bubble, where the long-press menu points.
    ui::View& bubbleView();

    // Taps on the resend button and on the avatar; the cell is passed along.
    std::function<void(MessageCell&)> onResend;
    std::function<void(MessageCell&)> onAvatar;

protected:
    MessageCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

private:
    void showAvatar(const MessageModel& model);
    void showContent(const MessageModel& model, const MessageLayout& layout);
    void showState(const MessageModel& model);

    std::shared_ptr<MessageModel> m_model;
    std::shared_ptr<ui::Button> m_avatar;
    std::shared_ptr<ui::ImageView> m_avatarImage;
    std::shared_ptr<ui::Label> m_name;
    std::shared_ptr<StretchImageView> m_bubble;
    std::shared_ptr<ui::Label> m_text;
    std::shared_ptr<ui::ImageView> m_picture;
    std::shared_ptr<ui::ImageView> m_icon;
    std::shared_ptr<ui::ActivityIndicatorView> m_spinner;
    std::shared_ptr<ui::Button> m_resend;
};

// The grey time between messages.
class MessageTimeCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "MessageTimeCell";
    static constexpr double kHeight = 30;
    static constexpr double kFontSize = 12;

    static std::shared_ptr<MessageTimeCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
    void setTime(const std::string& text);

protected:
    MessageTimeCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

private:
    std::shared_ptr<ui::Label> m_label;
};
