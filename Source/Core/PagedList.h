#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "Core/replyBlock.h"
#include "Foundation/Value.h"
#include "Graphics/GlyphPreparation.h"
#include "UI/RefreshFooter.h"

namespace ui {
class TableView;
class View;
class ViewController;
} // namespace ui

// A paged list of the API server: the rows of one table section, read page by
// page ("pageNo" from 1) with the table's pull-down header (page 1, replacing
// the rows) and pull-up footer (the next page, appended). Owned by its screen,
// which stays the table's data source and delegate and asks the list for the
// row count and each row's model:
//
//   m_list = PagedList<meetingLIstMd>::create(*this, tableView, {.itemsPath = {"data", "meetings"}},
//       [this](const PagedListCore::Request& request, replyBlock block) {
//           ZVUser::getMeetingListWithStatus("unfinished", "invest", request.page, std::move(block));
//       });
//   m_list->setEmptyView(emptyBox);
//   m_list->beginRefreshing();
//   ... numberOfRowsInSection: return m_list->count();
//   ... cellForRowAtIndexPath: cell->setModel(m_list->model(indexPath.row));
//
// Requests go through the screen's request helper, so a reply whose "retCode"
// reads 0 shows "提示" with its "msg". A page's rows are read into their
// models off the main thread, as the reply is (the request helper's
// preparation), and rows the list lets go are freed off it too: a page of
// 10,000 rows costs the main thread about what a page of 10 does, the table
// measuring only the rows it shows. The rules, for every list:
//   - a request carries its kind, page and generation (a refresh starts a new
//     generation); a reply of an older generation is dropped, and its own
//     indicator still ends unless a newer request of its kind runs;
//   - a refresh asks for page 1, takes the footer out of no-more-data and
//     replaces the rows with the reply's (none: the list is emptied);
//   - a further page raises the counter and appends its rows, leaving out rows
//     whose id the list holds already;
//   - a further page with no rows is the end of the list: the counter steps
//     back and the footer goes into no-more-data with the toast "没有更多了",
//     as "page"."lastPage" on a further page does after that page's rows were
//     added; only the next refresh takes the footer out of it;
//   - while the list holds no rows the footer is hidden and a pull-up asks for
//     nothing (there is no page 2 of an empty result);
//   - a failure reply, a request that never got a reply and the offline branch
//     end both indicators and take a raised counter back, if it still equals
//     that request's page;
//   - no further page is asked for while a refresh is on its way;
//   - the empty view shows after a reply that leaves the list empty, and hides
//     when a request goes out;
//   - a refresh that brings nothing a person can read (no answer at all, a
//     reply too large to read, another status, a time-out, a body that is no
//     JSON object, a refusal without words) and leaves the list without rows
//     shows the failure view in the empty view's place, until a request goes
//     out: an empty list says why, also after a load nobody tapped for,
//     which tells no one otherwise.
class PagedListCore : public std::enable_shared_from_this<PagedListCore> {
public:
    enum class Kind { Refresh, More };
    // What one page request is for; the screen's send function reads `page`.
    struct Request {
        Kind kind = Kind::Refresh;
        int32_t page = 1;
        long generation = 0;
    };
    // Sends the page `request` asks for: a facade operation that takes the
    // block. A send must hand the block on (to the facade, which settles it on
    // every outcome) or settle it itself (block.settle(RequestOutcome::NotSent))
    // when it sends nothing; one that returns without either leaves the
    // header or footer spinning and the list waiting for a reply that never comes.
    using Send = std::function<void(const Request& request, replyBlock block)>;
    using MakeModel = std::function<std::shared_ptr<void>(const fnd::Value& row)>;
    // The texts a row's cell shows, by font.
    using ShownTexts = std::function<std::vector<gfx::TextsInFont>(const std::shared_ptr<void>& model)>;

    // Where the lists of the application differ.
    struct Rules {
        // The keys that lead from the reply to the list of rows.
        std::vector<std::string> itemsPath {"data"};
        // The key of a row's identity; rows with an empty id are never taken for duplicates.
        std::string idKey = "id";
        // A reply whose "data" reads as the empty text leaves the rows as they are.
        bool keepsRowsWhenDataIsEmptyText = false;
        // While the user default "network" holds "none", pulls send nothing.
        bool sendsNothingOffline = false;
        // Every reply is read for rows, whatever its "retCode", and no
        // failure alert shows (lists that read "data" without the test).
        bool readsEveryReply = false;
        ui::RefreshFooter::Kind footerKind = ui::RefreshFooter::Kind::Auto;
        // The table gets the pull-up footer; a list read in one page has none.
        bool loadsFurtherPages = true;
        // A reply whose "page"."totalCount" is given and reads below 1 leaves
        // the list empty, whatever rows it carries and whatever its page.
        bool readsTotalCount = false;
    };

    ~PagedListCore();

    // Starts a refresh as a pull-down does: the header shows and page 1 goes out,
    // also while an earlier refresh is still on its way (that one's reply is then dropped).
    void beginRefreshing();
    // Asks for page 1 as a refresh does, without showing the header (a screen's
    // first load, which shows no pull-down indicator).
    void loadFirstPage() { sendRefresh(); }
    // Refreshes as beginRefreshing() does when a change lost its answer
    // (ScreenRequest::lostReplyCount) after this list last asked for page 1:
    // the server may have made it, and the rows may no longer be so. A list
    // screen calls it as it appears.
    void refreshIfOutdated();

    long count() const { return static_cast<long>(m_rows.size()); }
    // The page counter: the number of the last page asked for.
    int32_t page() const { return m_page; }
    // The row showing the model with `id`, if the list holds one.
    std::optional<long> rowOfId(const std::string& id) const;
    const std::string& idOfRow(long row) const;
    // Removes the row with `id` from the list and the table (the empty view
    // shows when it was the last); false when the list does not hold it.
    bool removeId(const std::string& id);

    // The glyphs of what the first rows of a page show (a screenful) are drawn
    // with the rows' reading, off the main thread, so that the frame showing
    // them draws none for the first time.
    void setShownTexts(ShownTexts texts) { m_shownTexts = std::move(texts); }

    // The table's background view, shown while the list is empty after a reply
    // (lay it out within the table's bounds: it does not scroll).
    void setEmptyView(std::shared_ptr<ui::View> view);
    ui::View* emptyView() const { return m_emptyView.get(); }
    // Shown in the empty view's place while a refresh that brought nothing
    // readable has left the list without rows (laid out as the empty view).
    void setFailureView(std::shared_ptr<ui::View> view);

protected:
    PagedListCore(ui::ViewController& screen, std::shared_ptr<ui::TableView> table, Rules rules, Send send,
                  MakeModel makeModel);
    void attach();
    std::shared_ptr<void> modelAt(long row) const;

private:
    struct Row {
        std::string id;
        std::shared_ptr<void> model;
    };

    // A reply's rows as read off the main thread: none when absent, nullopt
    // when they are not a list.
    using ReadRows = std::optional<std::vector<Row>>;

    void sendRefresh();
    void sendMore();
    void send(const Request& request);
    void applyReply(const Request& request, const fnd::Value& reply, ReadRows rows);
    void settled(const Request& request, RequestOutcome outcome);
    void stepBack(const Request& request);
    bool isCurrent(const Request& request) const { return request.generation == m_generation; }
    // The reply's rows, read with `makeModel`. Any thread.
    static ReadRows rowsOf(const fnd::Value& reply, const std::vector<std::string>& itemsPath,
                           const std::string& idKey, const MakeModel& makeModel);
    // Draws the glyphs of the first rows' shown texts. Any thread.
    static void prepareGlyphsOfFirstRows(const ReadRows& rows, const ShownTexts& shownTexts, double scale);
    // Frees rows off the main thread: a page's models are many small frees.
    static void release(std::vector<Row> rows);
    void replaceRows(std::vector<Row> rows);
    void appendRows(std::vector<Row> rows);
    void showNoMoreData();
    bool reportsNoRowsInTotal(const fnd::Value& reply) const;
    // What the table's background shows: nothing, the empty view or the failure view.
    enum class Background { None, Empty, Failure };
    void showBackground(Background background);
    // A refresh of `request` brought nothing readable.
    void refreshFailed(const Request& request);
    void updateFooterShown();
    void endRefreshHeader();
    void endFooter();

    std::weak_ptr<ui::ViewController> m_screen;
    std::weak_ptr<ui::TableView> m_table;
    Rules m_rules;
    Send m_send;
    MakeModel m_makeModel;
    ShownTexts m_shownTexts;
    std::vector<Row> m_rows;
    std::shared_ptr<ui::View> m_emptyView;
    std::shared_ptr<ui::View> m_failureView;
    int32_t m_page = 1;
    long m_generation = 0;
    std::optional<long> m_refreshInFlight; // its generation
    long m_lostRepliesAtRefresh = 0;
    std::optional<Request> m_moreInFlight;
};

// The list with its rows' models typed; see PagedListCore.
template <typename Model>
class PagedList final : public PagedListCore {
public:
    using Make = std::function<std::shared_ptr<Model>(const fnd::Value& row)>;

    // `make` fills a model from one row of a reply; by default Model's
    // setValuesForKeysWithDictionary. The table gets its header and footer here.
    static std::shared_ptr<PagedList> create(ui::ViewController& screen, std::shared_ptr<ui::TableView> table,
                                             Rules rules, Send send, Make make = defaultMake())
    {
        auto list = std::shared_ptr<PagedList>(new PagedList(
            screen, std::move(table), std::move(rules), std::move(send),
            [make = std::move(make)](const fnd::Value& row) -> std::shared_ptr<void> { return make(row); }));
        list->attach();
        return list;
    }

    // What a row of `Model` shows, by font (PagedListCore::setShownTexts).
    void setShownTexts(std::function<std::vector<gfx::TextsInFont>(const Model&)> texts)
    {
        PagedListCore::setShownTexts([texts = std::move(texts)](const std::shared_ptr<void>& model) {
            return texts(*std::static_pointer_cast<Model>(model));
        });
    }

    // The model of `row`, or nullptr for a row the list does not hold.
    std::shared_ptr<Model> model(long row) const { return std::static_pointer_cast<Model>(modelAt(row)); }

    // A new Model filled by its setValuesForKeysWithDictionary.
    static Make defaultMake()
    {
        return [](const fnd::Value& row) {
            auto model = std::make_shared<Model>();
            model->setValuesForKeysWithDictionary(row);
            return model;
        };
    }

private:
    using PagedListCore::PagedListCore;
};
