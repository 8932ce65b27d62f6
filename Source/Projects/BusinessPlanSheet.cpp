/*
 * Offers a project's plan through a titleless action sheet whose two choices call back into the
 * caller. The callbacks lead to openBusinessPlan, which pushes the plan's web page, or to
 * mailBusinessPlan, which asks the server to mail the plan. Both check the plan's address first
 * and stop with a toast when it is missing.
 */
#include "Projects/BusinessPlanSheet.h"

#include "Core/ScreenRequest.h"
#include "Core/ZVUser.h"
#include "Core/helperTool.h"
#include "Projects/bpweb.h"
#include "Projects/projectDetailsMd.h"
#include "UI/AlertController.h"
#include "UI/NavigationController.h"

namespace {

constexpr const char* kNoPlan = "商业计划书不存在";

} // namespace

void showPlanSheet(ui::ViewController& screen, std::function<void()> downOropen, std::function<void()> sendEmail)
{
    auto sheet = ui::AlertController::create(std::nullopt, std::nullopt, ui::AlertStyle::ActionSheet);
    // An empty callback leaves the choice doing nothing beyond closing the sheet.
    sheet->addAction({"下载查看", ui::AlertActionStyle::Default, [downOropen](const ui::AlertAction&) {
                          if (downOropen)
                              downOropen();
                      }});
    sheet->addAction({"发送邮箱", ui::AlertActionStyle::Default, [sendEmail](const ui::AlertAction&) {
                          if (sendEmail)
                              sendEmail();
                      }});
    sheet->addAction({"取消", ui::AlertActionStyle::Cancel, {}});
    screen.present(sheet, true);
}

void openBusinessPlan(ui::ViewController& screen, const projectDetailsMd& project)
{
    if (!projectDetailsMd::isPresent(project.bpUrl)) {
        helperTool::showMessage(kNoPlan);
        return;
    }
    auto plan = bpweb::create();
    // The address is read only after isPresent has passed.
    plan->setBpurl(*project.bpUrl);
    plan->setBpname(projectDetailsMd::shown(project.name));
    // Without a navigation controller, the page is made but never shown.
    if (ui::NavigationController* navigation = screen.navigationController())
        navigation->push(plan, true);
}

void mailBusinessPlan(ui::ViewController& screen, const projectDetailsMd& project, RequestGate& gate)
{
    if (!projectDetailsMd::isPresent(project.bpUrl)) {
        helperTool::showMessage(kNoPlan);
        return;
    }
    // The gate stays closed while a mailing holds it, so repeated taps send one request.
    if (!gate.isOpen())
        return;
    ZVUser::sendForEmailWithUrl(*project.bpUrl, projectDetailsMd::shown(project.name),
                                ScreenRequest(screen).holding(gate).onSuccess(
                                    [](const fnd::Value&) { helperTool::showMessage("发送成功"); }));
}
