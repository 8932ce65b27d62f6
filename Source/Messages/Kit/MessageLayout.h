#pragma once
#include <string>
#include "Graphics/Geometry.h"

struct MessageModel;

// Where the parts of one message row go in a table `width` points wide: the
// avatar at the sender's side, the name above the bubble, the bubble with its
// content inside, and the row's height. One pure function, so the table's
// height and the cell's drawing cannot disagree.
struct MessageLayout {
    enum class Content { Text, Picture, Emoticon, Caption };

    static constexpr double kPadding = 10;
    static constexpr double kNameHeight = 16;
    static constexpr double kTextFontSize = 15;
    static constexpr double kCaptionFontSize = 14;

    Content content = Content::Text;
    std::string text; // the text or caption shown
    gfx::Rect avatar;
    gfx::Rect name;
    gfx::Rect bubble;
    gfx::Rect contentFrame; // inside the bubble
    double height = 0;
    double width = 0; // the table's, which the layout was made for

    static MessageLayout of(const MessageModel& model, double width);
    // The model's kept layout when it was made for `width`, else a new one,
    // which the model keeps.
    static const MessageLayout& cached(MessageModel& model, double width);
};
