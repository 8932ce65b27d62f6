/*
 * Sets up a plain table filling the view, with the screen held weakly as its data source and
 * delegate, resizes it on each layout, and reloads it after a header refresh that asks to.
 */
#include "Messages/Kit/RefreshTableScreen.h"

#include "Foundation/Memory.h"
#include "Foundation/RunLoop.h"
#include "UI/RefreshHeader.h"

void RefreshTableScreen::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    m_tableView = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    m_tableView->setDataSource(fnd::weakRef(this));
    m_tableView->setDelegate(fnd::weakRef(this));
    m_tableView->setTableFooterView(ui::View::create());
    m_tableView->setAlwaysBounceVertical(true);
    m_tableView->setName("tableView");
    view()->addSubview(m_tableView);
}

void RefreshTableScreen::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setFrame(view()->bounds());
}

void RefreshTableScreen::tableViewDidFinishTriggerHeader(bool, bool reload)
{
    if (!reload)
        return;
    // The reload runs later on the main queue through a weak reference, so a screen gone by then
    // is skipped.
    fnd::mainQueue().async([weak = fnd::weakRef(this)] {
        if (auto self = weak.lock())
            self->tableView().reloadData();
    });
}
