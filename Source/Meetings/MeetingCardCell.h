#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Graphics/Color.h"
#include "Graphics/GlyphPreparation.h"
#include "UI/TableViewCell.h"

class CustomButton;
class CustomLabel;
class meetingLIstMd;
namespace ui {
class ImageView;
class Label;
} // namespace ui

// The upper part of the investor's meeting cards, shared by the unfinished
// and the ended cell: a white card under a 10-point gap with the project's
// name, the kind, weekday and time, the place of a face-to-face meeting, the
// adviser's and the project side's phone buttons, the status text, the line
// that ends the card and the map button. The cell handles no tap: the list
// connects its own handlers and finds the meeting of a tapped element through
// meetingOf().
class MeetingCardCell : public ui::TableViewCell {
public:
    // The meeting shown; set through the subclasses' setMd.
    std::shared_ptr<meetingLIstMd> md;

    std::shared_ptr<CustomLabel> name;
    std::shared_ptr<CustomLabel> meetingtype;
    std::shared_ptr<CustomLabel> time;
    std::shared_ptr<ui::Label> address;
    std::shared_ptr<ui::ImageView> fatag;
    std::shared_ptr<CustomButton> faphone;
    std::shared_ptr<ui::ImageView> projecttag;
    std::shared_ptr<CustomButton> projectPhone;
    std::shared_ptr<ui::Label> xian;
    std::shared_ptr<CustomLabel> statusStr;
    std::shared_ptr<CustomButton> selectMap;

    // The meeting of the card that holds `element`, or nullptr.
    static std::shared_ptr<meetingLIstMd> meetingOf(const ui::View& element);
    // What either card shows of `meeting`, with the buttons' titles, by font.
    static std::vector<gfx::TextsInFont> shownTexts(const meetingLIstMd& meeting);

protected:
    // `statusColor`: the colour of the status text at the card's right.
    MeetingCardCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier, gfx::Color statusColor);
    // The map button goes on top of everything the subclass adds.
    void addMapButton();
    // Shows everything of the upper card from `meeting` alone, so that nothing
    // of an earlier meeting stays in a reused cell. `cancelled` greys the card.
    void showCard(std::shared_ptr<meetingLIstMd> meeting, bool cancelled);
};
