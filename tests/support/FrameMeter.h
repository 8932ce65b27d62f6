#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TaskThread;
namespace host {
class FramePump;
}
namespace ui {
class Window;
}

// The main thread's CPU time per frame of the application under the test
// host. A frame is what one turn of the real loop does before it draws: a
// person's step (a tap and the tasks it queues), or the timers due at one
// instant and the tasks they queue, followed by the drawing of the window.
// The machine's load does not count (thread CPU time), nor does what the
// scripted servers do (excluding()).
//
//   FrameMeter frames;
//   driver.tap("登录");  frames.endWork("登录");
//   frames.advance(0.5);                 // each instant's timers a frame of their own
//   frames.draw(*driver.window(), "after the reply");
//   frames.slowest().milliseconds
class FrameMeter {
public:
    struct Frame {
        double milliseconds = 0;
        std::string when;
    };

    FrameMeter();

    // Ends the work begun when the last piece of work ended; `when` names it.
    void endWork(const std::string& when);
    // Runs `call` without counting it to the work: the scripted servers'
    // side of a request, which the phone does not do, or a background task
    // the test host runs on the main loop. Calls may nest.
    void excluding(const std::function<void()>& call);
    // Leaves the background queues' tasks out of the frames from now on,
    // until the meter is destroyed (they run on the main loop under the test
    // host, on threads of their own in the application). With `ownThread`
    // each runs on one thread of the meter's while the main loop waits, as in
    // the application: what a task sets up for its thread (a text layout
    // context and its fonts) is then not the main thread's.
    void excludeBackgroundTasks(bool ownThread = false);
    ~FrameMeter();
    // Moves the virtual clock on by `seconds`, from one timer's deadline to
    // the next, ending the work of each instant as the real loop's turns
    // would. False (and the clock left where it got to) when timers keep
    // coming due at one instant, as a timer rescheduling itself at once would.
    [[nodiscard]] bool advance(double seconds);
    // Draws `window` whole, as a screenshot does, and counts the drawing to
    // the largest piece of work since the last drawing: that frame's time.
    void draw(ui::Window& window, const std::string& when);
    // Draws the key window as the window host does (host::FramePump): into
    // a canvas kept between frames, only what changed since the last frame,
    // and nothing when only layout was due. Counted as draw() counts.
    void drawChanges(const std::string& when);

    const Frame& slowest() const { return m_slowest; }
    // All the work and drawing counted since the meter was made or restarted.
    double totalMilliseconds() const { return m_total; }
    // Forgets the frames so far (the work before a measured step).
    void restart();

private:
    void consider(double milliseconds, const std::string& when);
    void countDrawing(const std::function<void()>& drawing, const std::string& when);

    double m_workStarted = 0;
    int m_excludedDepth = 0;
    bool m_excludesBackgroundTasks = false;
    std::optional<double> m_startedAt; // on the virtual clock at the first advance, for the frames' names
    Frame m_largestSinceDrawing;
    Frame m_slowest;
    double m_total = 0;
    std::unique_ptr<host::FramePump> m_pump; // made by the first drawChanges()
    std::unique_ptr<TaskThread> m_taskThread; // with excludeBackgroundTasks(true)
};
