#pragma once
#include <functional>
#include <memory>
#include "UI/ViewController.h"

namespace ui {
class NavigationController;
}

// Opens the investor's preference form ("投资偏好") on `navigation`, without
// animation: `num` says where it was opened from (1 the home list) and
// `block` runs after a successful save. The one place that names the form.
void openPreferenceForm(ui::NavigationController& navigation, long num, std::function<void()> block);

// Stands where the preference form will be: a page titled "投资偏好" that
// keeps what it was handed, so the home list's side of the hand-over can be
// seen working.
class PreferenceFormPage : public ui::ViewController {
public:
    static std::shared_ptr<PreferenceFormPage> create();

    void setNum(long num) { m_num = num; }
    long num() const { return m_num; }
    void setBlock(std::function<void()> block) { m_block = std::move(block); }
    const std::function<void()>& block() const { return m_block; }

protected:
    PreferenceFormPage();

private:
    long m_num = 0;
    std::function<void()> m_block;
};
