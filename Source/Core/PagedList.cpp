#include "Core/PagedList.h"

#include <set>
#include "Core/ScreenRequest.h"
#include "Core/helperTool.h"
#include "Foundation/Log.h"
#include "Foundation/UserDefaults.h"
#include "UI/RefreshHeader.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

namespace {

constexpr const char* kNoMoreDataText = "没有更多了";

// Whether the value reads as the empty text, without printing a page of rows
// to find out (only the empty text does).
bool isEmptyText(const fnd::Value& value)
{
    return value.is_string() && value.get_ref<const std::string&>().empty();
}

bool isOffline()
{
    return fnd::UserDefaults::standard().stringForKey("network") == "none";
}

// The request helper for one page; a list that reads every reply shows no
// failure alert either.
ScreenRequest pageRequest(ui::ViewController& screen, bool readsEveryReply)
{
    if (!readsEveryReply)
        return ScreenRequest(screen);
    return ScreenRequest(screen).acceptingEveryReply().withoutFailureAlert();
}

} // namespace

PagedListCore::PagedListCore(ui::ViewController& screen, std::shared_ptr<ui::TableView> table, Rules rules, Send send,
                             MakeModel makeModel)
    : m_screen(screen.weak_from_this())
    , m_table(table)
    , m_rules(std::move(rules))
    , m_send(std::move(send))
    , m_makeModel(std::move(makeModel))
    , m_lostRepliesAtRefresh(ScreenRequest::lostReplyCount())
{
}

PagedListCore::~PagedListCore() = default;

void PagedListCore::attach()
{
    auto table = m_table.lock();
    if (!table)
        return;
    std::weak_ptr<PagedListCore> weakSelf = weak_from_this();
    table->setRefreshHeader(ui::RefreshHeader::create([weakSelf] {
        if (auto self = weakSelf.lock())
            self->sendRefresh();
    }));
    if (!m_rules.loadsFurtherPages)
        return;
    table->setRefreshFooter(ui::RefreshFooter::create(
        [weakSelf] {
            if (auto self = weakSelf.lock())
                self->sendMore();
        },
        m_rules.footerKind));
    updateFooterShown();
}

void PagedListCore::beginRefreshing()
{
    auto table = m_table.lock();
    ui::RefreshHeader* header = table ? table->refreshHeader() : nullptr;
    // The header runs its handler only when it was not refreshing already.
    if (header && !header->isRefreshing())
        header->beginRefreshing();
    else
        sendRefresh();
}

void PagedListCore::refreshIfOutdated()
{
    if (ScreenRequest::lostReplyCount() != m_lostRepliesAtRefresh)
        beginRefreshing();
}

void PagedListCore::sendRefresh()
{
    if (auto table = m_table.lock(); table && table->refreshFooter())
        table->refreshFooter()->resetNoMoreData();
    ++m_generation;
    m_page = 1;
    send({Kind::Refresh, 1, m_generation});
}

void PagedListCore::sendMore()
{
    // Page 2 of a list that is being replaced would land on the old rows, and
    // an empty list has no page 2.
    if (m_refreshInFlight || m_rows.empty()) {
        endFooter();
        return;
    }
    ++m_page;
    send({Kind::More, m_page, m_generation});
}

void PagedListCore::send(const Request& request)
{
    auto screen = m_screen.lock();
    if (!screen || (m_rules.sendsNothingOffline && isOffline())) {
        stepBack(request);
        endRefreshHeader();
        endFooter();
        return;
    }
    if (request.kind == Kind::Refresh) {
        m_refreshInFlight = request.generation;
        m_lostRepliesAtRefresh = ScreenRequest::lostReplyCount();
    } else {
        m_moreInFlight = request;
    }
    setEmptyViewShown(false);
    auto self = shared_from_this();
    m_send(request, pageRequest(*screen, m_rules.readsEveryReply)
                        .onSuccess([self, request](const fnd::Value& reply) { self->applyReply(request, reply); })
                        .onFailure([self, request](const fnd::Value&) {
                            if (self->isCurrent(request))
                                self->stepBack(request);
                        })
                        .onSettled([self, request](RequestOutcome outcome) { self->settled(request, outcome); }));
}

void PagedListCore::settled(const Request& request, RequestOutcome outcome)
{
    if (outcome != RequestOutcome::Replied && isCurrent(request))
        stepBack(request);
    // A request ends its own indicator, unless a newer one of its kind runs.
    if (request.kind == Kind::Refresh && m_refreshInFlight == request.generation) {
        m_refreshInFlight.reset();
        endRefreshHeader();
    }
    if (request.kind == Kind::More && m_moreInFlight && m_moreInFlight->page == request.page &&
        m_moreInFlight->generation == request.generation) {
        m_moreInFlight.reset();
        endFooter();
    }
}

void PagedListCore::stepBack(const Request& request)
{
    if (request.kind == Kind::More && m_page == request.page)
        --m_page;
}

void PagedListCore::applyReply(const Request& request, const fnd::Value& reply)
{
    if (!isCurrent(request)) {
        fnd::log("list: a reply for an earlier refresh dropped (page " + std::to_string(request.page) + ")");
        return;
    }
    if (m_rules.keepsRowsWhenDataIsEmptyText && isEmptyText(fnd::at(reply, "data"))) {
        stepBack(request);
        setEmptyViewShown(m_rows.empty());
        return;
    }
    if (m_rules.readsTotalCount && reportsNoRowsInTotal(reply)) {
        replaceRows({});
    } else if (request.kind == Kind::Refresh) {
        replaceRows(rowsOf(reply).value_or(std::vector<Row>()));
    } else {
        std::optional<std::vector<Row>> rows = rowsOf(reply);
        // A page without rows ends the list as "lastPage" does; rows that are
        // no list are a broken reply, which leaves the footer able to ask again.
        const bool ends = (rows && rows->empty()) || fnd::boolValue(fnd::at(reply, "page", "lastPage"));
        if (!rows || rows->empty())
            stepBack(request);
        else
            appendRows(std::move(*rows));
        if (ends)
            showNoMoreData();
    }
    setEmptyViewShown(m_rows.empty());
}

bool PagedListCore::reportsNoRowsInTotal(const fnd::Value& reply) const
{
    const fnd::Value& total = fnd::at(reply, "page", "totalCount");
    return !total.is_null() && fnd::intValue(total) < 1;
}

std::optional<std::vector<PagedListCore::Row>> PagedListCore::rowsOf(const fnd::Value& reply) const
{
    const fnd::Value* items = &reply;
    for (const std::string& key : m_rules.itemsPath)
        items = &fnd::at(*items, key);
    std::vector<Row> rows;
    if (items->is_null())
        return rows;
    if (!items->is_array()) {
        fnd::log("list: the rows are not a list; read as none");
        return std::nullopt;
    }
    for (const fnd::Value& item : *items) {
        std::shared_ptr<void> model = m_makeModel(item);
        if (!model)
            continue;
        std::string id = m_rules.idKey.empty() ? "" : fnd::displayText(fnd::at(item, m_rules.idKey));
        rows.push_back({std::move(id), std::move(model)});
    }
    return rows;
}

void PagedListCore::replaceRows(std::vector<Row> rows)
{
    m_rows = std::move(rows);
    if (auto table = m_table.lock())
        table->reloadData();
    updateFooterShown();
}

void PagedListCore::appendRows(std::vector<Row> rows)
{
    std::set<std::string> held;
    for (const Row& row : m_rows)
        if (!row.id.empty())
            held.insert(row.id);
    std::vector<ui::IndexPath> added;
    for (Row& row : rows) {
        if (!row.id.empty() && !held.insert(row.id).second)
            continue;
        added.push_back(ui::IndexPath::forRow(count(), 0));
        m_rows.push_back(std::move(row));
    }
    // Only the new rows are measured; the rows on screen keep their cells.
    if (auto table = m_table.lock(); table && !added.empty())
        table->insertRowsAtIndexPaths(added, ui::TableViewRowAnimation::None);
    updateFooterShown();
}

void PagedListCore::showNoMoreData()
{
    auto table = m_table.lock();
    if (table && table->refreshFooter())
        table->refreshFooter()->endRefreshingWithNoMoreData();
    helperTool::showMessage(kNoMoreDataText);
}

std::optional<long> PagedListCore::rowOfId(const std::string& id) const
{
    if (id.empty())
        return std::nullopt;
    for (size_t index = 0; index < m_rows.size(); ++index)
        if (m_rows[index].id == id)
            return static_cast<long>(index);
    return std::nullopt;
}

const std::string& PagedListCore::idOfRow(long row) const
{
    static const std::string none;
    if (row < 0 || row >= count())
        return none;
    return m_rows[static_cast<size_t>(row)].id;
}

std::shared_ptr<void> PagedListCore::modelAt(long row) const
{
    if (row < 0 || row >= count())
        return nullptr;
    return m_rows[static_cast<size_t>(row)].model;
}

bool PagedListCore::removeId(const std::string& id)
{
    std::optional<long> row = rowOfId(id);
    if (!row)
        return false;
    m_rows.erase(m_rows.begin() + *row);
    if (auto table = m_table.lock())
        table->deleteRowsAtIndexPaths({ui::IndexPath::forRow(*row, 0)}, ui::TableViewRowAnimation::Automatic);
    if (m_rows.empty())
        setEmptyViewShown(true);
    updateFooterShown();
    return true;
}

void PagedListCore::setEmptyView(std::shared_ptr<ui::View> view)
{
    m_emptyView = std::move(view);
    if (m_emptyView)
        m_emptyView->setHidden(true);
    if (auto table = m_table.lock())
        table->setBackgroundView(m_emptyView);
}

void PagedListCore::setEmptyViewShown(bool shown)
{
    if (m_emptyView)
        m_emptyView->setHidden(!shown);
}

void PagedListCore::updateFooterShown()
{
    auto table = m_table.lock();
    if (table && table->refreshFooter())
        table->refreshFooter()->setHidden(m_rows.empty());
}

void PagedListCore::endRefreshHeader()
{
    auto table = m_table.lock();
    if (table && table->refreshHeader())
        table->refreshHeader()->endRefreshing();
}

void PagedListCore::endFooter()
{
    auto table = m_table.lock();
    if (table && table->refreshFooter())
        table->refreshFooter()->endRefreshing();
}
