/*
 * Measures main-thread CPU time between checkpoints and keeps the largest piece seen. endWork()
 * closes the span since m_workStarted and offers it both as the largest piece since the last
 * drawing and as the slowest frame. countDrawing() adds its drawing time to that largest piece, so
 * a frame is the heaviest work plus the drawing that follows it. excluding() pushes m_workStarted
 * forward by the excluded time, so that time never reaches a span. advance() steps the virtual
 * clock through each due timer deadline and closes a span at each one.
 */
#include "support/FrameMeter.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include "Foundation/Clock.h"
#include "Foundation/DriverAccess.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Canvas.h"
#include "Host/FramePump.h"
#include "support/ProcessFigures.h"
#include "support/TaskThread.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"

namespace {

// More timer deadlines at one instant than any screen has.
constexpr long kMostDeadlines = 100000;

// The process's one canvas, its memory touched once: a new canvas per frame
// would time the pages the system hands it as well.
gfx::Canvas& frameCanvas()
{
    // Sized once from the main screen at first use, and never resized afterwards.
    static gfx::Canvas canvas(ui::Screen::main().bounds().size, ui::Screen::main().scale());
    return canvas;
}

std::string atTime(double seconds)
{
    // snprintf truncates text that does not fit rather than overflowing the buffer.
    char text[48];
    std::snprintf(text, sizeof text, "at %.3f s", seconds);
    return text;
}

} // namespace

FrameMeter::FrameMeter()
    : m_workStarted(processFigures::threadMilliseconds())
{
}

void FrameMeter::endWork(const std::string& when)
{
    const double now = processFigures::threadMilliseconds();
    // Thread CPU milliseconds: a piece started at 40.0 and ended at 52.5 is a 12.5 ms piece.
    const double spent = now - m_workStarted;
    m_workStarted = now;
    m_total += spent;
    if (spent > m_largestSinceDrawing.milliseconds)
        m_largestSinceDrawing = {spent, when};
    consider(spent, when);
}

FrameMeter::~FrameMeter()
{
    if (m_excludesBackgroundTasks)
        fnd::DriverAccess::setInlineTaskRunner(nullptr);
}

void FrameMeter::excluding(const std::function<void()>& call)
{
    // Only the outermost call moves the start: an inner one lies within it.
    const double start = processFigures::threadMilliseconds();
    ++m_excludedDepth;
    call();
    // An outer call of 10 ms that holds an inner call of 3 ms moves the start once, by 10 ms, not
    // by 13.
    if (--m_excludedDepth == 0)
        m_workStarted += processFigures::threadMilliseconds() - start;
}

void FrameMeter::excludeBackgroundTasks(bool ownThread)
{
    m_excludesBackgroundTasks = true;
    if (!ownThread) {
        // Without a thread of its own, each task runs inline on the main thread, but inside
        // excluding(), so its time is skipped.
        fnd::DriverAccess::setInlineTaskRunner([this](const std::function<void()>& task) { excluding(task); });
        return;
    }
    m_taskThread = std::make_unique<TaskThread>();
    fnd::DriverAccess::setInlineTaskRunner(
        [this](const std::function<void()>& task) { excluding([&] { m_taskThread->run(task); }); });
}

bool FrameMeter::advance(double seconds)
{
    // Only a virtual clock can be moved; with any other clock nothing is measured and the call
    // returns false.
    auto* clock = dynamic_cast<fnd::VirtualClock*>(&fnd::Clock::current());
    if (!clock)
        return false;
    // Closes the test's own step first, so it is not merged with the first timer's work.
    endWork("before the clock moved");
    if (!m_startedAt)
        m_startedAt = clock->now();
    const double target = clock->now() + std::max(0.0, seconds);
    long atOneInstant = 0;
    for (double last = clock->now();;) {
        std::optional<double> next = fnd::DriverAccess::nextTimerDeadline(fnd::RunLoop::main());
        if (!next || *next > target)
            break;
        // The counter resets whenever a deadline lies beyond the last one, so it counts only
        // deadlines that did not move time on, such as a timer rescheduling itself at the current
        // instant.
        atOneInstant = *next > last ? 0 : atOneInstant + 1;
        if (atOneInstant == kMostDeadlines)
            return false;
        last = std::max(last, *next);
        // The max with 0 keeps the clock from going backward when a deadline is already past.
        clock->advance(std::max(0.0, *next - clock->now()));
        endWork(atTime(clock->now() - *m_startedAt));
    }
    // After the last due timer, the clock still moves to the target, so the full `seconds` pass.
    clock->advance(std::max(0.0, target - clock->now()));
    endWork(atTime(clock->now() - *m_startedAt));
    return true;
}

void FrameMeter::draw(ui::Window& window, const std::string& when)
{
    countDrawing([&window] { ui::renderWindow(window, frameCanvas()); }, when);
}

void FrameMeter::drawChanges(const std::string& when)
{
    // Made on first use; its callback ignores the drawn canvas because only the time counts.
    if (!m_pump)
        m_pump = std::make_unique<host::FramePump>([](const gfx::Canvas&, const gfx::Rect&) {});
    countDrawing([this] { m_pump->drawIfNeeded(); }, when);
}

void FrameMeter::countDrawing(const std::function<void()>& drawing, const std::string& when)
{
    endWork(when);
    const double start = processFigures::threadMilliseconds();
    drawing();
    // Restarting the span here keeps the drawing time out of the next endWork().
    m_workStarted = processFigures::threadMilliseconds();
    m_total += m_workStarted - start;
    // A frame is the largest work since the last drawing plus this drawing: 8 ms of work and 5 ms
    // of drawing make a 13 ms frame named "<work>, drawn <when>".
    consider(m_largestSinceDrawing.milliseconds + m_workStarted - start,
             m_largestSinceDrawing.when + ", drawn " + when);
    m_largestSinceDrawing = {};
}

void FrameMeter::restart()
{
    m_workStarted = processFigures::threadMilliseconds();
    m_largestSinceDrawing = {};
    m_slowest = {};
    m_total = 0;
}

void FrameMeter::consider(double milliseconds, const std::string& when)
{
    if (milliseconds > m_slowest.milliseconds)
        m_slowest = {milliseconds, when};
}
