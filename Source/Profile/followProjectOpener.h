#pragma once
#include <memory>
#include "UI/ViewController.h"

// The one place the investor's centre gets its followed (number 1) and
// collected (number 2) project lists from. The projects' own list screen is
// not part of this build yet, so the opener makes a plain screen with the
// list's title that keeps the number it was handed; replacing the body of
// makeFollowProjectScreen() with that screen is the whole change later.
std::shared_ptr<ui::ViewController> makeFollowProjectScreen(long number);

// The plain screen: "我跟进的项目" for 1, "我收藏的项目" otherwise, with the
// profile's back item (navigation bar hidden, tab bar shown on the way back).
class FollowProjectPlaceholder : public ui::ViewController {
public:
    static std::shared_ptr<FollowProjectPlaceholder> create();

    long number() const { return m_number; }
    void setNumber(long number) { m_number = number; }

protected:
    FollowProjectPlaceholder() = default;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    long m_number = 0;
};
