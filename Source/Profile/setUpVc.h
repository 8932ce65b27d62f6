#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "UI/TableView.h"
#include "UI/ViewController.h"

namespace ui {
class Button;
class Switch;
} // namespace ui
class CustomButton;

// "设置": the investor's new-project reminder switch, the about page and the
// cache clearing, and below them "退出登录". Pushed by a personal centre with
// its number (1 investor, 2 project side).
class setUpVc : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static std::shared_ptr<setUpVc> create();
    // Draws in the background the glyphs of the texts its first showing sets. Any thread.
    static void prepareGlyphs();

    long number = 0;
    void setNumber(long value) { number = value; }

    // The back item: navigation bar hidden, popped without animation, tab bar shown.
    void back();
    // "退出登录": asks "确认退出当前账号"; "确认" signs out.
    void logOut(ui::Button& sender);
    // The reminder switch changed: stored at once and sent. Once every change
    // sent has been answered, a latest change the server did not confirm puts
    // the switch and the stored user back to the newest value it confirmed.
    void yesorNo(ui::Switch& sender);
    void loadwebviewhmtl();
    // Empties the cache folder off the main thread, then shows "清理成功"
    // when everything it listed there went (what arrived meanwhile may stay),
    // or "清理失败" when a listed entry could not be removed. The screen stays
    // alive until then; a tap while the folder is being walked does nothing.
    void clearFile();
    void clearCachSuccess();

    // ui::TableViewDataSource
    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    // ui::TableViewDelegate
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    setUpVc() = default;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    friend struct setUpVcTestAccess;
    // Made on first use.
    std::shared_ptr<ui::TableView> tableView();
    std::shared_ptr<CustomButton> logOutAction();

    enum class Row { Reminder, About, ClearCache };
    Row rowAt(long row) const;
    // Measures the folder off the main thread, then asks "是否清除%.1fM缓存".
    void askToClearCache();
    // Runs `walk` on the global queue and `then` with its result on the main
    // thread, holding the screen until then; false while another walk runs.
    template <typename Result>
    bool walkCacheFolder(Result (*walk)(), void (setUpVc::*then)(Result));
    void showClearingQuestion(float megabytes);
    void showClearingResult(bool cleared);
    void reminderSettled(uint64_t generation, const std::string& uid, bool confirmed, const std::string& value);

    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<CustomButton> m_logOutAction;
    // The reminder changes sent so far, those still unanswered, and the newest
    // one the server confirmed with its value.
    uint64_t m_reminderChanges = 0;
    uint64_t m_unansweredChanges = 0;
    uint64_t m_confirmedChange = 0;
    std::string m_confirmedRemind;
    // Itself, while the cache folder is walked for it.
    std::shared_ptr<setUpVc> m_heldWhileWalking;
};
