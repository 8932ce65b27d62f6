#pragma once
#include <memory>
#include <string>
#include "Core/ListTable.h"
#include "Core/RequestGate.h"
#include "Core/RowGates.h"
#include "Projects/shouyeProjectCell.h"

class CustomButton;
class newProjectMd;
namespace ui {
class TapGestureRecognizer;
} // namespace ui

// What a person does from a project card: collect or un-collect, "没兴趣",
// open the details. One implementation for every list of cards (the home
// list, the search results), owned by the list's screen.
//
// Rows act by identity: each action carries the project's id, and its reply
// finds the row by that id when it arrives. A row that has gone by then is
// left alone; a row that moved is found where it is now. Each action sends
// one request per row at a time: a tap while that row's request is on its
// way does nothing, another row's goes out. Details open one at a time.
class ProjectRowActions : public projectCellDelegate, public std::enable_shared_from_this<ProjectRowActions> {
public:
    struct Options {
        // The question asked before "没兴趣" is sent.
        std::string notInterestedQuestion;
        // Un-collecting sends the usage event "collectionProject".
        bool reportsUncollect = false;
        // Details are opened from the search results.
        bool opensFromSearch = false;
    };

    static std::shared_ptr<ProjectRowActions> create(ui::ViewController& screen, Options options);

    // The list whose rows the actions change; the screen owns both.
    void setRows(std::weak_ptr<ListTable<newProjectMd>> rows) { m_rows = std::move(rows); }

    // Gives a card its delegate and wires its collect buttons and tap area;
    // each control fires once per tap however often its card is reused.
    void wire(shouyeProjectCell& cell);

    // The row of `projectId` shows `collected`: its model, and its card when on screen.
    void markCollected(const std::string& projectId, bool collected);

    // The cards' actions.
    void collectac(CustomButton& sender);
    void notInterestWithID(CustomButton& button) override;
    void tapxiangqing(ui::TapGestureRecognizer& recognizer);

private:
    ProjectRowActions(ui::ViewController& screen, Options options);
    void sendNotInterested(const std::string& projectId);
    void openDetails(const std::string& projectId);
    std::shared_ptr<newProjectMd> modelOf(const std::string& projectId) const;

    std::weak_ptr<ui::ViewController> m_screen;
    std::weak_ptr<ListTable<newProjectMd>> m_rows;
    Options m_options;
    RowGates m_collecting;
    RowGates m_droppingInterest;
    RequestGate m_opening;
};
