#include "Core/ReplyConvention.h"

#include "UI/AlertController.h"

bool replySucceeded(const fnd::Value& reply)
{
    return fnd::intValue(fnd::at(reply, "retCode")) != 0;
}

void showFailureAlert(ui::ViewController& screen, const fnd::Value& reply)
{
    // A "msg" that is no text (an object, a number) is nothing a person can
    // read; its printed form is not shown.
    const fnd::Value& message = fnd::at(reply, "msg");
    showNoticeAlert(screen, fnd::isText(message) ? fnd::displayText(message) : std::string());
}

void showNoticeAlert(ui::ViewController& screen, const std::string& message)
{
    auto alert = ui::AlertController::create("提示", message);
    alert->addAction({"确定", ui::AlertActionStyle::Default, {}});
    screen.present(alert, true);
}
