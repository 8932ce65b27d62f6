/*
 * Keeps at most one push alert in play. Every message overwrites the stored title and content and
 * bumps m_received. presentNewest records the new alert weakly and marks it as not yet appeared.
 * Its on-screen callback reports the count that was current when it was presented. An alert that
 * has not yet appeared is left alone: its appeared() call notices the newer count and swaps in the
 * newest text.
 */
#include "Core/PushAlert.h"

#include "UI/AlertController.h"

namespace {

constexpr const char* kCancelTitle = "取消";

} // namespace

std::shared_ptr<PushAlert> PushAlert::create()
{
    return std::shared_ptr<PushAlert>(new PushAlert());
}

void PushAlert::show(std::optional<std::string> title, std::string content, ui::ViewController& presenter)
{
    m_title = std::move(title);
    m_content = std::move(content);
    ++m_received;
    std::shared_ptr<ui::AlertController> current = m_alert.lock();
    // The alert has not come on screen yet, so only the stored text changes. appeared() will
    // replace the alert once it shows.
    if (current && !m_appeared)
        return;
    // Pressing one the person has already answered does nothing; either way
    // the newest waits only for its closing.
    if (current)
        current->pressAction(kCancelTitle);
    presentNewest(presenter);
}

void PushAlert::presentNewest(ui::ViewController& presenter)
{
    auto alert = ui::AlertController::create(m_title, m_content);
    alert->addAction({kCancelTitle, ui::AlertActionStyle::Cancel, {}});
    alert->addAction({"确定", ui::AlertActionStyle::Default, {}});
    m_alert = alert;
    m_appeared = false;
    auto onScreen = [weakSelf = weak_from_this(), weakAlert = std::weak_ptr(alert),
                     weakPresenter = presenter.weak_from_this(), shows = m_received] {
        auto self = weakSelf.lock();
        auto alert = weakAlert.lock();
        if (self && alert)
            self->appeared(alert, weakPresenter.lock().get(), shows);
    };
    presenter.present(alert, true, std::move(onScreen));
}

void PushAlert::appeared(const std::shared_ptr<ui::AlertController>& alert, ui::ViewController* presenter,
                         uint64_t shows)
{
    // A callback from an alert that has since been replaced is ignored.
    if (m_alert.lock() != alert)
        return;
    m_appeared = true;
    // Example: an alert presented at count 3 appears after messages 4 and 5 have arrived. Since 3
    // != 5, it closes and the text of message 5 is presented.
    if (shows == m_received)
        return;
    alert->pressAction(kCancelTitle);
    // If the presenter is gone, the alert is only cancelled and nothing replaces it.
    if (presenter)
        presentNewest(*presenter);
}
