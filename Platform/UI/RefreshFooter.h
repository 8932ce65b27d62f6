#pragma once
#include <memory>
#include "UI/RefreshView.h"

// The load-more footer: a strip below the last row, or just below the visible
// area while the content is shorter than the scroll view (so it shows only
// when pulled into sight). Its handler runs when the user pulls the content up
// past its end. Two kinds:
//   Auto  sits below the last row and starts as soon as the user scrolls it
//         fully into view;
//   Back  springs back out of view and starts only when the content is pulled
//         past its end by more than the footer's height and let go.
//
// The no-more-data state is sticky: endRefreshing() leaves it as it is, and
// only resetNoMoreData() takes the footer out of it. In that state a pull-up
// does not run the handler.
namespace ui {

class RefreshFooter : public RefreshView {
public:
    static constexpr double kHeight = 44;
    enum class Kind { Auto, Back };

    static std::shared_ptr<RefreshFooter> create(Handler handler, Kind kind = Kind::Auto);

    Kind kind() const { return m_kind; }
    // Ends a refresh (if one runs) and shows that nothing more is to come.
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();
    bool hasNoMoreData() const { return state() == State::NoMoreData; }

protected:
    RefreshFooter(Handler handler, Kind kind) : RefreshView(std::move(handler), kHeight), m_kind(kind) {}

    gfx::Rect placement(const ScrollView& scrollView) const override;
    bool isPulledPastThreshold(const ScrollView& scrollView) const override;
    bool startsWhenVisible(const ScrollView& scrollView) const override;
    double insetFor(State state) const override;
    void applyInset(ScrollView& scrollView, double change) const override;
    std::string textFor(State state) const override;

private:
    Kind m_kind;
};

} // namespace ui
