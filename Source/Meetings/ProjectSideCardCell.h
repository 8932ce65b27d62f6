#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "Graphics/GlyphPreparation.h"
#include "UI/TableViewCell.h"

class CustomButton;
class TkrButton;
class meetingLIstMd;
namespace ui {
class ImageView;
class Label;
} // namespace ui

// What the project side's three meeting cells share: a white card under a
// 10-point gap with the investor's name and organisation, the weekday and
// time, the investor's and the adviser's phone buttons and the meeting place
// of a face-to-face meeting. A phone meeting hides its place, which keeps its
// room, so every card is as tall as the place line. The cell handles no tap:
// the list connects its own handlers to the buttons and finds the meeting of
// a tapped element through meetingOf(); rowActions() tells it which of the
// subclass's buttons answer the meeting.
class ProjectSideCardCell : public ui::TableViewCell {
public:
    enum class RowAction { Confirm, Refuse, Cancel, Remark };

    // Shows `meeting`; every element is set from it alone, so a reused cell
    // keeps nothing of an earlier row. Nothing for no meeting.
    void setMd(std::shared_ptr<meetingLIstMd> meeting);
    // The meeting shown.
    std::shared_ptr<meetingLIstMd> md;

    // The subclass's buttons and what each asks of the list.
    virtual std::vector<std::pair<CustomButton*, RowAction>> rowActions() const = 0;
    // The meeting of the card that holds `element`, or nullptr.
    static std::shared_ptr<meetingLIstMd> meetingOf(const ui::View& element);
    // What any of the three cards shows of `meeting`, with the buttons' titles, by font.
    static std::vector<gfx::TextsInFont> shownTexts(const meetingLIstMd& meeting);

    std::shared_ptr<ui::View> bgview;
    std::shared_ptr<ui::Label> name;
    std::shared_ptr<ui::Label> porjectname;
    std::shared_ptr<ui::Label> time;
    std::shared_ptr<ui::ImageView> invertag;
    std::shared_ptr<CustomButton> investmentPhone;
    std::shared_ptr<ui::ImageView> fatag;
    std::shared_ptr<CustomButton> faphone;
    std::shared_ptr<ui::ImageView> mapImage;
    std::shared_ptr<TkrButton> mapLabel;

protected:
    // `greyIcons`: the cancelled look's phone and map pictures (the ended list).
    ProjectSideCardCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier, bool greyIcons);
    // What the subclass shows beyond the card.
    virtual void showMeeting(const meetingLIstMd&) {}
};
