#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class AlertController;
class ViewController;
} // namespace ui

// Shows custom push messages as alerts (the message's title and content, with
// "取消" and "确定"), one at a time. A message that arrives while the alert of
// an earlier one is still unanswered takes its place: the earlier closes as if
// cancelled and the newest shows instead; messages arriving meanwhile only
// change which one is newest. However many arrive, a person closes one alert,
// never a queue of them. Owned by the application delegate; main thread only.
class PushAlert : public std::enable_shared_from_this<PushAlert> {
public:
    static std::shared_ptr<PushAlert> create();

    // Shows the message over what `presenter` presents, or in place of the
    // push alert still waiting for an answer.
    void show(std::optional<std::string> title, std::string content, ui::ViewController& presenter);

private:
    PushAlert() = default;
    // Presents the newest message in an alert of its own.
    void presentNewest(ui::ViewController& presenter);
    // Once an alert has come on screen: if a newer message came while it
    // waited its turn, it closes and the newest shows instead.
    void appeared(const std::shared_ptr<ui::AlertController>& alert, ui::ViewController* presenter, uint64_t shows);

    std::optional<std::string> m_title;
    std::string m_content;
    uint64_t m_received = 0; // counts messages, so an alert can tell it shows the newest
    // The alert of the last message presented, while it lives, and whether it
    // has come on screen yet (until then it may be waiting behind another alert).
    std::weak_ptr<ui::AlertController> m_alert;
    bool m_appeared = false;
};
