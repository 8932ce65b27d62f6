/*
 * Carries out a meeting card's actions. Each action finds the card's meeting through m_meetingOf
 * and locks the weakly held screen, and does nothing if either is gone. Calls and the map go
 * through askToCall and MeetingPlace. A change either asks first (askThenChange) or goes out at
 * once (change). In both cases the RowGates keyed by the meeting's id keeps one request per
 * meeting in flight. The gate's hold is attached to the ScreenRequest, and the reply reports the
 * id to `made`.
 */
#include "Meetings/MeetingRowActions.h"

#include "Core/CustomButton.h"
#include "Core/ScreenRequest.h"
#include "Meetings/meetingLIstMd.h"
#include "UI/AlertController.h"
#include "UI/ViewController.h"

std::shared_ptr<MeetingRowActions> MeetingRowActions::create(ui::ViewController& screen, MeetingOf meetingOf,
                                                             std::shared_ptr<MapLookup> lookup)
{
    // The constructor is private, so the object is built with new and owned by a shared_ptr from
    // the start. That ownership is required because weak_from_this and shared_from_this are used
    // later.
    return std::shared_ptr<MeetingRowActions>(new MeetingRowActions(screen, meetingOf, std::move(lookup)));
}

MeetingRowActions::MeetingRowActions(ui::ViewController& screen, MeetingOf meetingOf,
                                     std::shared_ptr<MapLookup> lookup)
    : m_screen(screen.weak_from_this())
    , m_meetingOf(meetingOf)
    , m_place(std::move(lookup))
{
}

void MeetingRowActions::showPlace(ui::Button& sender)
{
    std::shared_ptr<ui::ViewController> screen = m_screen.lock();
    if (std::shared_ptr<meetingLIstMd> meeting = m_meetingOf(sender); meeting && screen)
        m_place.show(*screen, *meeting);
}

void MeetingRowActions::callAdviser(CustomButton& sender)
{
    call(sender, &meetingLIstMd::faPhone);
}

void MeetingRowActions::callProjectSide(CustomButton& sender)
{
    call(sender, &meetingLIstMd::projectPhone);
}

void MeetingRowActions::callInvestor(CustomButton& sender)
{
    call(sender, &meetingLIstMd::investmentPhone);
}

void MeetingRowActions::call(const ui::View& sender, std::optional<std::string> meetingLIstMd::*number)
{
    std::shared_ptr<ui::ViewController> screen = m_screen.lock();
    if (std::shared_ptr<meetingLIstMd> meeting = m_meetingOf(sender); meeting && screen)
        askToCall(*screen, (*meeting).*number);
}

void MeetingRowActions::askThenChange(const ui::View& sender, const Question& question, Change change, Made made)
{
    std::shared_ptr<ui::ViewController> screen = m_screen.lock();
    std::shared_ptr<meetingLIstMd> meeting = m_meetingOf(sender);
    // The gate is checked before asking, so no question appears while this meeting's change is
    // still pending.
    if (!screen || !meeting || !m_changing.isOpen(meetingLIstMd::text(meeting->myid)))
        return;
    ui::AlertAction cancel {"取消", ui::AlertActionStyle::Cancel, {}};
    // The confirm action holds this object weakly, so an alert left open does not keep it alive;
    // once it is gone, confirming does nothing.
    ui::AlertAction confirm {question.confirm, ui::AlertActionStyle::Default,
                             [weak = weak_from_this(), meeting, change = std::move(change),
                              made = std::move(made)](const ui::AlertAction&) {
                                 if (auto self = weak.lock())
                                     self->change(meeting, change, made);
                             }};
    auto alert = ui::AlertController::create("提示", question.message);
    // With cancelFirst, the cancel action is added first; otherwise the confirm action is.
    alert->addAction(question.cancelFirst ? cancel : confirm);
    alert->addAction(question.cancelFirst ? confirm : cancel);
    screen->present(alert, true);
}

void MeetingRowActions::change(const std::shared_ptr<meetingLIstMd>& meeting, const Change& change, Made made)
{
    std::shared_ptr<ui::ViewController> screen = m_screen.lock();
    // A null meeting yields an empty id, and the check below then returns.
    const std::string id = meeting ? meetingLIstMd::text(meeting->myid) : std::string();
    // The gate is checked again because another change to the same meeting may have started
    // between the question and the confirmation.
    if (!screen || !meeting || !m_changing.isOpen(id))
        return;
    // The reply hands back its own meeting's id, wherever a reload has moved
    // its row since; the request keeps these actions, and the gate, alive.
    change(*meeting, ScreenRequest(*screen).holding(m_changing.of(id)).onSuccess(
        [self = shared_from_this(), id, made = std::move(made)](const fnd::Value&) {
            // `made` is optional; when it is empty, a successful reply does nothing more.
            if (made)
                made(id);
        }));
}
