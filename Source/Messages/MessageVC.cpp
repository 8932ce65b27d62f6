#include "Messages/MessageVC.h"

#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Foundation/Log.h"
#include "Foundation/Memory.h"
#include "Messages/xiaoxiCell.h"
#include "Messages/xiaoxiMd.h"

namespace {

constexpr const char* kCellIdentifier = "zorvinjinrongcell";
const gfx::Color kListColor = gfx::Color::rgb(239, 239, 239);

// `block` with every reply written to the log first, and on a further page
// marked last the line "gengduo" with the reply as well.
replyBlock loggingReplies(replyBlock block, int32_t page)
{
    return replyBlock(
        [block, page](const fnd::Value& reply) {
            const std::string text = fnd::textForm(reply);
            fnd::log(text);
            if (page > 1 && fnd::intValue(fnd::at(reply, "page", "lastPage")) == 1)
                fnd::log("gengduo" + text);
            block(reply);
        },
        [block](RequestOutcome outcome) { block.settle(outcome); });
}

} // namespace

std::shared_ptr<MessageVC> MessageVC::create() { return std::shared_ptr<MessageVC>(new MessageVC()); }

void MessageVC::viewDidLoad()
{
    navigationItem().setTitle("系统消息");
    m_tableView = ui::TableView::create(view()->bounds());
    m_tableView->setName("tableView");
    m_tableView->registerClass<xiaoxiCell>(kCellIdentifier);
    m_tableView->setDataSource(fnd::weakRef(this));
    m_tableView->setDelegate(fnd::weakRef(this));
    m_tableView->setBackgroundColor(kListColor);
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_tableView->setAlwaysBounceVertical(true);
    view()->addSubview(m_tableView);
    PagedListCore::Rules rules;
    rules.itemsPath = {"data", "messages"};
    rules.idKey = "";
    rules.readsEveryReply = true;
    rules.footerKind = ui::RefreshFooter::Kind::Back;
    m_list = PagedList<xiaoxiMd>::create(*this, m_tableView, rules,
                                         [](const PagedListCore::Request& request, replyBlock block) {
        std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
        if (!user || (!user->isInvestor() && user->roleId != 2)) {
            // Nobody to ask for: nothing goes out, and the pull ends.
            fnd::log("system messages: nobody signed in; nothing asked");
            block.settle(RequestOutcome::NotSent);
            return;
        }
        ZVUser::getmeessageWithType(user->isInvestor() ? 1 : 2, request.page,
                                    loggingReplies(std::move(block), request.page));
    });
    m_list->beginRefreshing();
}

long MessageVC::number() const { return m_list ? m_list->page() : 1; }

long MessageVC::messageCount() const { return m_list ? m_list->count() : 0; }

std::shared_ptr<xiaoxiMd> MessageVC::message(long row) const { return m_list ? m_list->model(row) : nullptr; }

long MessageVC::numberOfRowsInSection(ui::TableView&, long) { return messageCount(); }

std::shared_ptr<ui::TableViewCell> MessageVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                    const ui::IndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCell<xiaoxiCell>(kCellIdentifier);
    cell->setBackgroundColor(kListColor);
    cell->setFrame({0, 0, tableView.frame().width(), heightForRowAtIndexPath(tableView, indexPath)});
    cell->setMd(message(indexPath.row));
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

double MessageVC::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    std::shared_ptr<xiaoxiMd> md = message(indexPath.row);
    return xiaoxiCell::rowHeight(md ? md->messageDetail : "", tableView.frame().width());
}

void MessageVC::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
}
