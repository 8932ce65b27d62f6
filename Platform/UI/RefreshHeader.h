#pragma once
#include <memory>
#include "UI/RefreshView.h"

// The pull-to-refresh header: a strip above the content. Pulled down further
// than its height (54 points) and let go, it starts refreshing and stays in
// view until endRefreshing().
//
//   tableView->setRefreshHeader(ui::RefreshHeader::create([weak] { ... }));
namespace ui {

class RefreshHeader : public RefreshView {
public:
    static constexpr double kHeight = 54;

    static std::shared_ptr<RefreshHeader> create(Handler handler);

protected:
    explicit RefreshHeader(Handler handler) : RefreshView(std::move(handler), kHeight) {}

    gfx::Rect placement(const ScrollView& scrollView) const override;
    bool isPulledPastThreshold(const ScrollView& scrollView) const override;
    double insetFor(State state) const override;
    void applyInset(ScrollView& scrollView, double change) const override;
    std::string textFor(State state) const override;
};

} // namespace ui
