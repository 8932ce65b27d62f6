#pragma once
#include <functional>
#include <memory>
#include <string>
#include "Core/RowGates.h"
#include "Core/replyBlock.h"
#include "Meetings/MeetingPlace.h"

class CustomButton;
class MapLookup;
class meetingLIstMd;
namespace ui {
class Button;
class View;
class ViewController;
} // namespace ui

// What a person does from a meeting card, alike in the meeting lists of both
// roles: the place on the map, a call to one of the meeting's numbers, and a
// change of the meeting, after a question or at once. Owned by the list's
// screen, which presents the questions and holds the requests; the cards'
// buttons target it weakly.
//
// Rows act by identity: a handler takes the meeting of the tapped card, and a
// change's reply hands back that meeting's id. One change per meeting at a
// time: a tap while that meeting's change is on its way does nothing, and
// another meeting's goes out.
class MeetingRowActions : public std::enable_shared_from_this<MeetingRowActions> {
public:
    // The meeting of the card that holds a tapped element, or nullptr.
    using MeetingOf = std::shared_ptr<meetingLIstMd> (*)(const ui::View& element);
    // Sends one change of the facade for `meeting`, with `block`.
    using Change = std::function<void(const meetingLIstMd& meeting, replyBlock block)>;
    // Runs when the server has made the change, with its meeting's id.
    using Made = std::function<void(const std::string& meetingId)>;

    // "提示" with `message` and two buttons: `confirm`, which sends the change,
    // and "取消", which only closes; "取消" stands first when `cancelFirst`.
    struct Question {
        const char* message;
        const char* confirm;
        bool cancelFirst = false;
    };

    // `lookup` finds places for the map (MeetingPlace's own by default).
    static std::shared_ptr<MeetingRowActions> create(ui::ViewController& screen, MeetingOf meetingOf,
                                                     std::shared_ptr<MapLookup> lookup = nullptr);

    // The cards' buttons.
    void showPlace(ui::Button& sender);
    void callAdviser(CustomButton& sender);     // faPhone
    void callProjectSide(CustomButton& sender); // projectPhone
    void callInvestor(CustomButton& sender);    // investmentPhone

    void askThenChange(const ui::View& sender, const Question& question, Change change, Made made);
    // Sends `change` for the meeting at once (a swipe was the question).
    void change(const std::shared_ptr<meetingLIstMd>& meeting, const Change& change, Made made);

private:
    MeetingRowActions(ui::ViewController& screen, MeetingOf meetingOf, std::shared_ptr<MapLookup> lookup);
    void call(const ui::View& sender, std::optional<std::string> meetingLIstMd::*number);

    std::weak_ptr<ui::ViewController> m_screen;
    MeetingOf m_meetingOf;
    MeetingPlace m_place;
    RowGates m_changing;
};
