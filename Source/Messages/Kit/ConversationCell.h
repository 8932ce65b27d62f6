#pragma once
#include <memory>
#include <string>
#include "UI/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui
struct ConversationModel;

// A conversation in the list, 72 points high: the picture (its address
// loaded over the kit's picture) with the unread count as a badge on it, the
// title, the latest message's text and its date. Every field is set on each
// use, so a reused cell keeps nothing of its earlier row.
class ConversationCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "ConversationCell";
    static constexpr double kHeight = 72;
    // More characters than the one line of the latest message's text can
    // show at its narrowest: a text of megabytes is converted no further.
    static constexpr long kPreviewCharacters = 200;

    static std::shared_ptr<ConversationCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    void setModel(const ConversationModel& model, double width);
    ui::Label& detailLabel() { return *m_detail; }
    ui::Label& timeLabel() { return *m_time; }

protected:
    ConversationCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

private:
    std::shared_ptr<ui::ImageView> m_avatar;
    std::shared_ptr<ui::Label> m_badge;
    std::shared_ptr<ui::Label> m_title;
    std::shared_ptr<ui::Label> m_detail;
    std::shared_ptr<ui::Label> m_time;
};
