#pragma once
#include <memory>
#include "Core/PagedList.h"
#include "Core/RequestGate.h"
#include "UI/TableView.h"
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
class followProjectVC : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static std::shared_ptr<followProjectVC> create();

    void setNumber(long number) { m_number = number; }
    long number() const { return m_number; }
    ui::TableView& tableView() const { return *m_tableView; }
    // The empty list's box of this list.
    ui::View* emptyBox() const;

    void back();

    // ui::TableViewDataSource
    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;
    // ui::TableViewDelegate
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(ui::TableView& tableView, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    followProjectVC() = default;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    bool isFollowedList() const { return m_number == 1; }
    void makeTable();
    void sendList(const PagedListCore::Request& request, replyBlock block);
    std::shared_ptr<ui::View> makeEmptyView() const;

    long m_number = 0;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<PagedList<newProjectMd>> m_list;
    RequestGate m_opening;
};
