#pragma once
#include <functional>

class RequestGate;
class projectDetailsMd;
namespace ui {
class ViewController;
}

// The "项目计划书" sheet of a project's details and its two ways to the plan,
// shared by the investor's details and the project side's own project. A plan
// counts as there only when `bpUrl` is a non-empty text; without one both ways
// show the toast "商业计划书不存在" and open or send nothing.

// An action sheet without title: "下载查看", "发送邮箱", "取消".
void showPlanSheet(ui::ViewController& screen, std::function<void()> downOropen, std::function<void()> sendEmail);

// "下载查看": the plan's page (`bpweb`), titled with the project's name, pushed animated.
void openBusinessPlan(ui::ViewController& screen, const projectDetailsMd& project);

// "发送邮箱": the server mails the plan ("/project/sendForMail.json" with the
// address and the name); the toast "发送成功" after success. One mailing at a
// time per `gate` (one of the screen's).
void mailBusinessPlan(ui::ViewController& screen, const projectDetailsMd& project, RequestGate& gate);
