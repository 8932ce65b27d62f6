#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>
#include "Core/HouseLook.h"
#include "Foundation/Clock.h"
#include "Graphics/Canvas.h"
#include "UI/CellHeight.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"
#include "harness/SmokeRun.h"

// One phone frame of a list screen: a table of project cards under a 64-point
// bar, ten cards in view. Drawing, hit-testing and layout should cost the same
// whether the list holds 10 rows or 10,000.
//
//   build/bench_table --benchmark_filter='Frame'
//
// RenderFrame/10 / EmptyFrame is the figure (its limit: a frame of a window
// with nothing in it), RenderFrame/10000 / RenderFrame/10 the flatness.
namespace {

constexpr double kCardHeight = 60.3;

class CardCell : public ui::TableViewCell {
public:
    static std::shared_ptr<CardCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    {
        return std::shared_ptr<CardCell>(new CardCell(style, reuseIdentifier));
    }
    void show(long row)
    {
        title->setText("智能硬件项目 " + std::to_string(row));
        detail->setText("500万/北京/A轮 · 浏览 " + std::to_string(row * 7));
    }

private:
    CardCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier) : TableViewCell(style, reuseIdentifier)
    {
        setBackgroundColor(gfx::Color::rgb(239, 239, 239));
        auto card = ui::View::create({0, 5, 375, kCardHeight - 5});
        card->setBackgroundColor(gfx::Color::white());
        auto picture = ui::ImageView::create({16, 8, 40, 40});
        picture->setImage(gfx::Image::solid({40, 40}, 0xff3399ff, 2));
        picture->setCornerRadius(20);
        picture->setClipsToBounds(true);
        title->setFrame({66, 8, 290, 20});
        title->setFont(gfx::Font::system(16));
        detail->setFrame({66, 30, 290, 16});
        detail->setFont(gfx::Font::system(12));
        detail->setTextColor(gfx::Color::rgb(102, 102, 102));
        card->addSubview(picture);
        card->addSubview(title);
        card->addSubview(detail);
        contentView()->addSubview(card);
    }

    std::shared_ptr<ui::Label> title = ui::Label::create();
    std::shared_ptr<ui::Label> detail = ui::Label::create();
};

class Cards : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit Cards(long rows) : m_rows(rows) {}
    long numberOfRowsInSection(ui::TableView&, long) override { return m_rows; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override
    {
        auto cell = std::static_pointer_cast<CardCell>(tableView.dequeueReusableCellWithIdentifier("card"));
        cell->show(path.row);
        return cell;
    }
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kCardHeight; }

private:
    long m_rows;
};

struct ListScreen {
    explicit ListScreen(long rows) : cards(std::make_shared<Cards>(rows))
    {
        fnd::Clock::install(clock);
        table->registerClass<CardCell>("card");
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        table->setDataSource(cards);
        table->setDelegate(cards);
        window->setRootViewController(screen);
        screen->view()->setBackgroundColor(gfx::Color::white());
        screen->view()->addSubview(table);
        auto bar = ui::View::create({0, 0, 375, 64});
        bar->setBackgroundColor(HouseColors::themeRed);
        screen->view()->addSubview(bar);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    ~ListScreen() { fnd::Clock::install(nullptr); }

    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>();
    std::shared_ptr<Cards> cards;
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
    std::shared_ptr<ui::TableView> table = ui::TableView::create({0, 64, 375, 603});
};

// The limit: the same window and canvas with nothing in the window.
void EmptyFrame(benchmark::State& state)
{
    fnd::Clock::install(std::make_shared<fnd::VirtualClock>());
    auto window = ui::Window::create({0, 0, 375, 667});
    window->setBackgroundColor(gfx::Color::white());
    window->makeKeyAndVisible();
    gfx::Canvas canvas({375, 667}, 2);
    for (auto _ : state) {
        window->setNeedsRender();
        ui::renderWindow(*window, canvas);
    }
    fnd::Clock::install(nullptr);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

void RenderFrame(benchmark::State& state)
{
    ListScreen list(state.range(0));
    gfx::Canvas canvas({375, 667}, 2);
    for (auto _ : state) {
        list.window->setNeedsRender();
        ui::renderWindow(*list.window, canvas);
    }
}
BENCHMARK(RenderFrame)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);

// Scrolls by a third of a card between frames, so cells leave, are reused and
// redrawn (20 rows: the shortest list that scrolls through a whole screen).
void ScrollAndRenderFrame(benchmark::State& state)
{
    ListScreen list(state.range(0));
    gfx::Canvas canvas({375, 667}, 2);
    double offset = 0;
    double limit = list.table->maximumContentOffset().y;
    for (auto _ : state) {
        offset = offset + 20 > limit ? 0 : offset + 20;
        list.table->setContentOffset({0, offset});
        ui::renderWindow(*list.window, canvas);
    }
}
BENCHMARK(ScrollAndRenderFrame)->Arg(20)->Arg(10000)->Unit(benchmark::kMillisecond);

void HitTest(benchmark::State& state)
{
    ListScreen list(state.range(0));
    const gfx::Point points[] = {{100, 30}, {30, 100}, {200, 350}, {360, 660}};
    size_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.window->hitTest(points[index]));
        index = (index + 1) % 4;
    }
}
BENCHMARK(HitTest)->Arg(10)->Arg(10000);

// One layout pass after a scroll: the table finds the rows in view and places their cells.
void LayoutAfterScroll(benchmark::State& state)
{
    ListScreen list(state.range(0));
    double offset = 0;
    double limit = list.table->maximumContentOffset().y;
    for (auto _ : state) {
        offset = offset + 20 > limit ? 0 : offset + 20;
        list.table->setContentOffset({0, offset});
        list.window->layoutIfNeeded();
    }
}
BENCHMARK(LayoutAfterScroll)->Arg(20)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A card whose height follows its text, measured by the layout helper as list
// screens measure theirs (some 50 µs a card).
class AutoCardCell : public ui::TableViewCell {
public:
    static std::shared_ptr<AutoCardCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    {
        return std::shared_ptr<AutoCardCell>(new AutoCardCell(style, reuseIdentifier));
    }
    void show(long row) { title->setText("智能硬件项目 " + std::to_string(row) + std::string(row % 3 * 12, 'x')); }

private:
    AutoCardCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier) : TableViewCell(style, reuseIdentifier)
    {
        title->setNumberOfLines(0);
        title->setFont(gfx::Font::system(16));
        contentView()->addSubview(title);
        contentView()->addSubview(line);
        layout(*title).topSpaceToView(*contentView(), 12).leftSpaceToView(*contentView(), 16)
            .rightSpaceToView(*contentView(), 16).autoHeight();
        layout(*line).topSpaceToView(*title, 10).leftEqualToView(*contentView()).rightEqualToView(*contentView()).heightIs(1);
        setupAutoHeight(*line, 10);
    }

    std::shared_ptr<ui::Label> title = ui::Label::create();
    std::shared_ptr<ui::View> line = ui::View::create();
};

class Pages : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    long numberOfRowsInSection(ui::TableView&, long) override { return rows; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override
    {
        auto cell = tableView.dequeueReusableCell<AutoCardCell>("auto");
        cell->show(path.row);
        return cell;
    }
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override
    {
        return ui::cellHeight<AutoCardCell>(tableView, "auto", 375, [&path](AutoCardCell& cell) { cell.show(path.row); });
    }
    // The index paths of a page of `count` rows added at the end.
    std::vector<ui::IndexPath> addPage(long count)
    {
        std::vector<ui::IndexPath> page;
        for (long i = 0; i < count; ++i)
            page.push_back(ui::IndexPath::forRow(rows++, 0));
        return page;
    }

    long rows = 0;
};

// A further page of 20 cards arriving under range(0) cards: appended with
// insertRowsAtIndexPaths (range(1) = 1) only the new cards are measured, so the
// cost stays flat whatever the list holds; reloadData (range(1) = 0), the way
// before, measures every card again and grows with the list. The list keeps
// growing by a page per iteration, so the reload runs are held to a few.
void AppendPage(benchmark::State& state)
{
    fnd::Clock::install(std::make_shared<fnd::VirtualClock>());
    auto pages = std::make_shared<Pages>();
    pages->rows = state.range(0);
    auto window = ui::Window::create({0, 0, 375, 667});
    auto table = ui::TableView::create({0, 64, 375, 603});
    table->setDataSource(pages);
    table->setDelegate(pages);
    window->addSubview(table);
    window->layoutIfNeeded();
    const bool append = state.range(1) == 1;
    for (auto _ : state) {
        std::vector<ui::IndexPath> page = pages->addPage(20);
        if (append)
            table->insertRowsAtIndexPaths(page, ui::TableViewRowAnimation::None);
        else
            table->reloadData();
        window->layoutIfNeeded();
    }
    fnd::Clock::install(nullptr);
}
BENCHMARK(AppendPage)->ArgNames({"shown", "append"})->Args({20, 1})->Args({500, 1})->Args({5000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AppendPage)->ArgNames({"shown", "append"})->Args({20, 0})->Args({500, 0})->Apply(fixedCounts<10>)
    ->Unit(benchmark::kMillisecond);

} // namespace
