/*
 * Shows system messages through a ListTable of xiaoxiMd, which reads "data"."messages" from each
 * reply and fills xiaoxiCell rows. viewDidLoad builds the table and starts the first pull. The
 * table then calls sendPage for each page; sendPage picks the message type from the signed-in
 * user's role and wraps the reply block so that every reply is logged. The accessors read the
 * table back and return neutral values until viewDidLoad has run.
 */
#include "Messages/MessageVC.h"

#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Foundation/Log.h"
#include "Messages/xiaoxiCell.h"
#include "Messages/xiaoxiMd.h"

namespace {

// `block` with every reply written to the log first, and on a further page
// marked last the line "gengduo" with the reply as well.
replyBlock loggingReplies(replyBlock block, int32_t page)
{
    // The second callable forwards each outcome, so a failed request still settles the original
    // block and ends the pull.
    return replyBlock(
        [block, page](const fnd::Value& reply) {
            const std::string text = fnd::logForm(reply, fnd::kWholeValue);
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
    m_rows = ListTable<xiaoxiMd>::create(*this, *view(), {
        .look = {.frame = view()->bounds()},
        .rules = {.itemsPath = {"data", "messages"}, .idKey = "", .readsEveryReply = true,
                  .footerKind = ui::RefreshFooter::Kind::Back},
        .send = &MessageVC::sendPage,
        // A message opens nothing.
        .cells = ListCells<xiaoxiMd>::of<xiaoxiCell>(
            [](xiaoxiCell& cell, const auto& md, long) { cell.setMd(md); }),
    });
    m_rows->table().setAlwaysBounceVertical(true);
    // The first pull starts at once, so the list loads when the screen opens.
    m_rows->list().beginRefreshing();
}

void MessageVC::sendPage(const PagedListCore::Request& request, replyBlock block)
{
    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    // Only an investor or a user with roleId 2 is asked for; investors get message type 1 and
    // everyone else here gets type 2.
    if (!user || (!user->isInvestor() && user->roleId != 2)) {
        // Nobody to ask for: nothing goes out, and the pull ends.
        fnd::log("system messages: nobody signed in; nothing asked");
        block.settle(RequestOutcome::NotSent);
        return;
    }
    ZVUser::getmeessageWithType(user->isInvestor() ? 1 : 2, request.page, loggingReplies(std::move(block), request.page));
}

// Before the table exists this reports page 1 and no messages.
long MessageVC::number() const { return m_rows ? m_rows->list().page() : 1; }

long MessageVC::messageCount() const { return m_rows ? m_rows->count() : 0; }

std::shared_ptr<xiaoxiMd> MessageVC::message(long row) const { return m_rows ? m_rows->model(row) : nullptr; }

double MessageVC::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    return m_rows->heightForRowAtIndexPath(tableView, indexPath);
}
