#include "Core/ReplyConvention.h"

#include "UI/AlertController.h"

bool replySucceeded(const fnd::Value& reply)
{
    return fnd::intValue(fnd::at(reply, "retCode")) != 0;
}

std::optional<std::string> failureMessage(const fnd::Value& reply)
{
    // A "msg" that is no text (an object, a number) is nothing a person can
    // read; its printed form is not shown.
    const fnd::Value& message = fnd::at(reply, "msg");
    if (!fnd::isText(message))
        return std::nullopt;
    std::string text = fnd::displayText(message);
    if (text.empty())
        return std::nullopt;
    return text;
}

void showFailureAlert(ui::ViewController& screen, const fnd::Value& reply)
{
    showNoticeAlert(screen, failureMessage(reply).value_or(std::string()));
}

void showNoticeAlert(ui::ViewController& screen, const std::string& message)
{
    auto alert = ui::AlertController::create("提示", message);
    alert->addAction({"确定", ui::AlertActionStyle::Default, {}});
    screen.present(alert, true);
}
