#include "Core/ReplyConvention.h"

#include "UI/AlertController.h"

bool replySucceeded(const fnd::Value& reply)
{
    return fnd::intValue(fnd::at(reply, "retCode")) != 0;
}

void showFailureAlert(ui::ViewController& screen, const fnd::Value& reply)
{
    showNoticeAlert(screen, fnd::displayText(fnd::at(reply, "msg")));
}

void showNoticeAlert(ui::ViewController& screen, const std::string& message)
{
    auto alert = ui::AlertController::create("提示", message);
    alert->addAction({"确定", ui::AlertActionStyle::Default, {}});
    screen.present(alert, true);
}
