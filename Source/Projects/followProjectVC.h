#pragma once
#include <memory>
#include "Core/ListTable.h"
#include "Core/RequestGate.h"
#include "UI/ViewController.h"

class newProjectMd;

// The investor's followed projects (`number` 1, "我跟进的项目") or collected
// projects (any other number, "我收藏的项目"), opened from the personal
// centre: the whole list in one reply, again on each pull-down; a tap opens a
// project's details; in the collected list a swipe and "删除" un-collect.
//
// The rows follow the list helper's rules: each reply replaces them (a first
// load and a pull-down that overlap leave the newer one's rows), a failure
// reply shows its alert and keeps them, the empty box shows only after a
// reply that leaves none, and a row is removed by its project's id once the
// un-collect reply arrives. The collected list asks for its first page only.
class followProjectVC : public ui::ViewController {
public:
    static std::shared_ptr<followProjectVC> create();

    void setNumber(long number) { m_number = number; }

    void back();

protected:
    followProjectVC() = default;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    friend struct followProjectVCTestAccess;
    long number() const { return m_number; }
    // The empty list's box of this list.
    ui::View* emptyBox() const;

    bool isFollowedList() const { return m_number == 1; }
    void sendList(const PagedListCore::Request& request, replyBlock block);
    void open(const std::shared_ptr<newProjectMd>& md);
    void uncollect(const std::shared_ptr<newProjectMd>& md);

    long m_number = 0;
    std::shared_ptr<ListTable<newProjectMd>> m_rows;
    RequestGate m_opening;
};
