#pragma once
#include <functional>
#include <memory>
#include <string>
#include "UI/View.h"

// The shared part of the pull-to-refresh header and the load-more footer: a
// strip at one end of a scroll view that shows its state in words and runs
// its handler when a refresh begins. The scroll view owns it and tells it how
// the content moves; scrollView() is a plain pointer the scroll view clears.
//
//   state        | how it gets there                       | handler runs
//   Idle         | start; endRefreshing(); a pull let go   |
//   Pulling      | the content pulled past the threshold   |
//   Refreshing   | released while Pulling; beginRefreshing | once, on entry
//   NoMoreData   | the footer's endRefreshingWithNoMoreData | never (until reset)
//
// While Refreshing, further pulls and beginRefreshing() do nothing, so a
// handler that is still waiting for its reply is never run twice.
namespace ui {

class Label;
class ScrollView;

class RefreshView : public View {
public:
    using Handler = std::function<void()>;
    enum class State { Idle, Pulling, Refreshing, NoMoreData };

    State state() const { return m_state; }
    bool isRefreshing() const { return m_state == State::Refreshing; }
    // Shows the refreshing state and runs the handler, unless refreshing already
    // (or a footer that has no more data).
    void beginRefreshing();
    // Back to Idle; nothing when not refreshing.
    void endRefreshing();
    ScrollView* scrollView() const { return m_scrollView; }
    // The text shown for the current state.
    const std::string& stateText() const;

    // Only the scroll view attaches a refresh view and reports its movements.
    struct Key {
    private:
        Key() = default;
        friend class ScrollView;
    };
    void attach(Key, ScrollView* scrollView);
    // The scroll view is going away; a screen may still hold this view.
    void forgetScrollView(Key) { m_scrollView = nullptr; }
    void scrollViewDidScroll(Key);
    void scrollViewWillEndDragging(Key);
    void scrollViewDidLayout(Key);

protected:
    RefreshView(Handler handler, double height);

    double height() const { return m_height; }
    void setState(State state);
    // How the content sits against this end of the scroll view.
    virtual gfx::Rect placement(const ScrollView& scrollView) const = 0;
    virtual bool isPulledPastThreshold(const ScrollView& scrollView) const = 0;
    // A refresh view that starts as soon as it comes into view while the user scrolls.
    virtual bool startsWhenVisible(const ScrollView&) const { return false; }
    // The inset this view adds to its end of the scroll view in `state`.
    virtual double insetFor(State state) const = 0;
    virtual void applyInset(ScrollView& scrollView, double change) const = 0;
    virtual std::string textFor(State state) const = 0;

private:
    void updateInset();

    Handler m_handler;
    double m_height;
    State m_state = State::Idle;
    ScrollView* m_scrollView = nullptr;
    double m_appliedInset = 0;
    // A view that starts when it comes into sight starts once per drag (and the glide after it).
    bool m_inDrag = false;
    bool m_startedInThisGesture = false;
    std::string m_text;
    std::shared_ptr<Label> m_label;
};

} // namespace ui
