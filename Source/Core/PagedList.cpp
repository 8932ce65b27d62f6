/*
 * Drives a paged table section: sendRefresh starts a new generation and asks for page 1, while
 * sendMore raises the page counter and asks for the next page. send records what is in flight and
 * hands the screen's send function a request helper that reads the rows (and draws glyphs) before
 * the success body runs. applyReply drops replies of older generations, then replaces the rows or
 * appends them without duplicate ids, and settled ends each indicator and takes back a raised
 * counter. m_page, m_generation, m_refreshInFlight and m_moreInFlight are shared by these paths,
 * and rows let go are freed on the global queue.
 */
#include "Core/PagedList.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_set>
#include <utility>
#include "Core/ReplyConvention.h"
#include "Core/ScreenRequest.h"
#include "Foundation/DispatchQueue.h"
#include "Core/helperTool.h"
#include "Foundation/Log.h"
#include "Foundation/UserDefaults.h"
#include "UI/RefreshHeader.h"
#include "UI/Screen.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

namespace {

// The toast showNoMoreData shows each time the list reaches its end.
constexpr const char* kNoMoreDataText = "没有更多了";
// The rows of a page whose glyphs are drawn with its reading: more than a
// screen of the shortest cards shows.
constexpr size_t kRowsWithGlyphsDrawn = 12;

// Whether the value reads as the empty text, without printing a page of rows
// to find out (only the empty text does).
bool isEmptyText(const fnd::Value& value)
{
    // get_ref is reached only after is_string holds, so null, numbers and objects read as not
    // empty.
    return value.is_string() && value.get_ref<const std::string&>().empty();
}

bool isOffline()
{
    // Read at every send, so a change of the default takes effect on the next pull.
    return fnd::UserDefaults::standard().stringForKey("network") == "none";
}

// The request helper for one page; a list that reads every reply shows no
// failure alert either.
ScreenRequest pageRequest(ui::ViewController& screen, bool readsEveryReply)
{
    // The plain helper keeps its "retCode" test and its failure alert.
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
    // Weak captures keep the table's handlers from holding the list alive; once the list is gone,
    // a pull does nothing.
    std::weak_ptr<PagedListCore> weakSelf = weak_from_this();
    table->setRefreshHeader(ui::RefreshHeader::create([weakSelf] {
        if (auto self = weakSelf.lock())
            self->sendRefresh();
    }));
    // A one-page list gets no footer, so sendMore can never run for it.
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
    // The count is stored in send at each refresh, so a lost reply counted since then triggers a
    // refresh; the constructor stores it too, so only losses after construction count.
    if (ScreenRequest::lostReplyCount() != m_lostRepliesAtRefresh)
        beginRefreshing();
}

void PagedListCore::sendRefresh()
{
    // Only a refresh takes the footer out of no-more-data.
    if (auto table = m_table.lock(); table && table->refreshFooter())
        table->refreshFooter()->resetNoMoreData();
    // A new generation makes every reply still out for the previous one stale: with generation 3
    // in flight, a second pull sends generation 4, and the reply of 3 is dropped in applyReply.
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
    // Raised before sending; stepBack lowers it again if the request fails. For example, 2 becomes
    // 3, and a failed page 3 leaves it at 2.
    ++m_page;
    send({Kind::More, m_page, m_generation});
}

void PagedListCore::send(const Request& request)
{
    auto screen = m_screen.lock();
    // No request and no callbacks follow, so the indicators end here and a raised counter is taken
    // back.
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
        // Only the latest further-page request is held, so only its settling ends the footer.
        m_moreInFlight = request;
    }
    // Each request that goes out hides both the empty and the failure view.
    showBackground(Background::None);
    auto self = shared_from_this();
    // Filled before the success body runs, off the main thread where the request helper can.
    auto read = std::make_shared<ReadRows>();
    // The lambda copies everything it reads, so reading on a background queue touches no member of
    // the list. The scale is taken here, on the main thread.
    auto readRows = [read, itemsPath = m_rules.itemsPath, idKey = m_rules.idKey, makeModel = m_makeModel,
                     shownTexts = m_shownTexts, scale = ui::Screen::main().scale()](const fnd::Value& reply) {
        *read = rowsOf(reply, itemsPath, idKey, makeModel);
        if (shownTexts)
            prepareGlyphsOfFirstRows(*read, shownTexts, scale);
    };
    m_send(request, pageRequest(*screen, m_rules.readsEveryReply)
                        .preparing(std::move(readRows))
                        .onSuccess([self, request, read](const fnd::Value& reply) {
                            // The rows are moved out and the shared slot is left as nullopt.
                            self->applyReply(request, reply, std::exchange(*read, std::nullopt));
                        })
                        .onFailure([self, request](const fnd::Value& reply) {
                            if (!self->isCurrent(request))
                                return;
                            self->stepBack(request);
                            // A refusal in words has its alert; any other failure reply reads as none.
                            if (!failureMessage(reply))
                                self->refreshFailed(request);
                        })
                        .onSettled([self, request](RequestOutcome outcome) { self->settled(request, outcome); }));
}

void PagedListCore::settled(const Request& request, RequestOutcome outcome)
{
    // Several paths may call stepBack for one request, yet it lowers the counter at most once:
    // afterwards m_page no longer equals request.page.
    if (outcome != RequestOutcome::Replied && isCurrent(request))
        stepBack(request);
    // These outcomes bring nothing readable; refreshFailed shows the failure view only for a
    // current refresh that leaves no rows.
    if (outcome == RequestOutcome::Refused || outcome == RequestOutcome::TransportFailure
        || outcome == RequestOutcome::TimedOut)
        refreshFailed(request);
    // A request ends its own indicator, unless a newer one of its kind runs.
    if (request.kind == Kind::Refresh && m_refreshInFlight == request.generation) {
        m_refreshInFlight.reset();
        endRefreshHeader();
    }
    // The page and generation must both match, so a further page that has been replaced leaves the
    // footer to its successor.
    if (request.kind == Kind::More && m_moreInFlight && m_moreInFlight->page == request.page &&
        m_moreInFlight->generation == request.generation) {
        m_moreInFlight.reset();
        endFooter();
    }
}

void PagedListCore::refreshFailed(const Request& request)
{
    if (request.kind == Kind::Refresh && isCurrent(request) && m_rows.empty())
        showBackground(Background::Failure);
}

void PagedListCore::stepBack(const Request& request)
{
    // Page 3 failing while m_page is 3 sets it to 2. If a later request has already moved the
    // counter, it is left alone.
    if (request.kind == Kind::More && m_page == request.page)
        --m_page;
}

void PagedListCore::applyReply(const Request& request, const fnd::Value& reply, ReadRows rows)
{
    if (!isCurrent(request)) {
        fnd::log("list: a reply for an earlier refresh dropped (page " + std::to_string(request.page) + ")");
        // A stale reply's rows are still freed off the main thread.
        release(std::move(rows).value_or(std::vector<Row>()));
        return;
    }
    // This path takes back a raised counter and leaves the rows as they are.
    if (m_rules.keepsRowsWhenDataIsEmptyText && isEmptyText(fnd::at(reply, "data"))) {
        stepBack(request);
        showBackground(m_rows.empty() ? Background::Empty : Background::None);
        return;
    }
    // A total below 1 wins over any rows carried, for a refresh and a further page alike. The read
    // rows are released unused.
    if (m_rules.readsTotalCount && reportsNoRowsInTotal(reply)) {
        release(std::move(rows).value_or(std::vector<Row>()));
        replaceRows({});
    } else if (request.kind == Kind::Refresh) {
        replaceRows(std::move(rows).value_or(std::vector<Row>()));
    } else {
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
    // Runs after every applied reply, so an empty result shows the empty view.
    showBackground(m_rows.empty() ? Background::Empty : Background::None);
}

bool PagedListCore::reportsNoRowsInTotal(const fnd::Value& reply) const
{
    const fnd::Value& total = fnd::at(reply, "page", "totalCount");
    // An absent total is null and does not count, so only a given total below 1, such as 0,
    // empties the list.
    return !total.is_null() && fnd::intValue(total) < 1;
}

PagedListCore::ReadRows PagedListCore::rowsOf(const fnd::Value& reply, const std::vector<std::string>& itemsPath,
                                               const std::string& idKey, const MakeModel& makeModel)
{
    // Each key of itemsPath is followed in turn. Null at the end reads as an empty page, while
    // anything else that is not an array reads as nullopt.
    const fnd::Value* items = &reply;
    for (const std::string& key : itemsPath)
        items = &fnd::at(*items, key);
    std::vector<Row> rows;
    if (items->is_null())
        return rows;
    if (!items->is_array()) {
        fnd::log("list: the rows are not a list; read as none");
        return std::nullopt;
    }
    rows.reserve(items->size());
    for (const fnd::Value& item : *items) {
        std::shared_ptr<void> model = makeModel(item);
        // A row whose model cannot be made is left out, not shown as blank.
        if (!model)
            continue;
        // Without an idKey every id is empty, so no row is ever dropped as a duplicate.
        std::string id = idKey.empty() ? "" : fnd::displayText(fnd::at(item, idKey));
        rows.push_back({std::move(id), std::move(model)});
    }
    return rows;
}

void PagedListCore::prepareGlyphsOfFirstRows(const ReadRows& rows, const ShownTexts& shownTexts, double scale)
{
    if (!rows)
        return;
    std::vector<gfx::TextsInFont> texts;
    // At most kRowsWithGlyphsDrawn rows are read, however long the page is.
    for (size_t index = 0; index < std::min(rows->size(), kRowsWithGlyphsDrawn); ++index) {
        std::vector<gfx::TextsInFont> shown = shownTexts((*rows)[index].model);
        texts.insert(texts.end(), std::make_move_iterator(shown.begin()), std::make_move_iterator(shown.end()));
    }
    gfx::drawGlyphsOnce(texts, scale);
}

void PagedListCore::release(std::vector<Row> rows)
{
    // The lambda owns the vector, so the models are destroyed on the global queue; it is mutable
    // so that clear can run on the captured copy.
    if (!rows.empty())
        fnd::DispatchQueue::global().async([spent = std::move(rows)]() mutable { spent.clear(); });
}

void PagedListCore::replaceRows(std::vector<Row> rows)
{
    // The old rows are swapped out and freed off the main thread before the table reloads.
    release(std::exchange(m_rows, std::move(rows)));
    if (auto table = m_table.lock())
        table->reloadData();
    updateFooterShown();
}

void PagedListCore::appendRows(std::vector<Row> rows)
{
    // Views into the ids, read before any row moves.
    std::unordered_set<std::string_view> held;
    held.reserve(m_rows.size() + rows.size());
    for (const Row& row : m_rows)
        if (!row.id.empty())
            held.insert(row.id);
    std::vector<bool> takes(rows.size());
    for (size_t index = 0; index < rows.size(); ++index)
        takes[index] = rows[index].id.empty() || held.insert(rows[index].id).second;
    // Cleared before any row moves, because the views point into strings that a move may change.
    held.clear();
    std::vector<ui::IndexPath> added;
    std::vector<Row> duplicates;
    for (size_t index = 0; index < rows.size(); ++index) {
        if (!takes[index]) {
            duplicates.push_back(std::move(rows[index]));
            continue;
        }
        // The index path is taken before push_back, so count() is the new row's index.
        added.push_back(ui::IndexPath::forRow(count(), 0));
        m_rows.push_back(std::move(rows[index]));
    }
    release(std::move(duplicates));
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
    // A linear scan; the first row with the id wins.
    for (size_t index = 0; index < m_rows.size(); ++index)
        if (m_rows[index].id == id)
            return static_cast<long>(index);
    return std::nullopt;
}

const std::string& PagedListCore::idOfRow(long row) const
{
    // A static empty string lets a reference be returned for rows out of range.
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
    // The row is erased before the table is told, so the data source already reports the smaller
    // count.
    m_rows.erase(m_rows.begin() + *row);
    if (auto table = m_table.lock())
        table->deleteRowsAtIndexPaths({ui::IndexPath::forRow(*row, 0)}, ui::TableViewRowAnimation::Automatic);
    if (m_rows.empty())
        showBackground(Background::Empty);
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

void PagedListCore::setFailureView(std::shared_ptr<ui::View> view)
{
    m_failureView = std::move(view);
    // Unlike the empty view, this view enters the table only through showBackground.
    if (m_failureView)
        m_failureView->setHidden(true);
}

void PagedListCore::showBackground(Background background)
{
    if (m_emptyView)
        m_emptyView->setHidden(background != Background::Empty);
    if (m_failureView)
        m_failureView->setHidden(background != Background::Failure);
    // The table has one background view: the failure view takes the empty view's place while it shows.
    const std::shared_ptr<ui::View>& front =
        background == Background::Failure && m_failureView ? m_failureView : m_emptyView;
    if (auto table = m_table.lock(); table && front)
        table->setBackgroundView(front);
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
