#pragma once
#include "ChatExchange.h"

// The customer-service account as the stand-in plays it, a small service
// desk: a sender's first message is answered with kServiceWelcome first; a
// text is answered by the desk's canned answer for the first topic it asks
// about (路演, 会议, 投资偏好, 账号, 项目, tried in that order, so "项目路演"
// is about the roadshow), or kServiceLater when it asks about none; a big
// emoticon with the same emoticon; anything else with kServiceReceived.
// Safe to call from any thread.
inline constexpr const char* kServiceWelcome = "您好，我是岚鲸小秘书，很高兴为您服务！";
inline constexpr const char* kServiceLater = "您的问题已收到，客服稍后回复您。";
inline constexpr const char* kServiceReceived = "已收到您发来的内容，我们会尽快处理。";
inline constexpr const char* kServiceOnRoadshows =
    "岚鲸路演日每月举办一场，线上线下同步进行。报名和场次安排会通过系统消息通知，请留意“消息”页。";
inline constexpr const char* kServiceOnMeetings =
    "投资人在项目详情页点“安排会议”，选好日期和时间后提交；项目方在“会议”页确认、拒绝或取消，双方都会收到系统消息。";
inline constexpr const char* kServiceOnPreferences =
    "在“我的”→“投资偏好”中可以设置关注的领域、轮次、城市和投资金额，首页会优先为您推荐符合偏好的项目。";
inline constexpr const char* kServiceOnAccounts =
    "岚鲸使用手机号和短信验证码登录；投资人注册时上传名片完成认证，审核一般在一个工作日内完成。"
    "如需更换手机号，请留下新号码，客服会尽快为您处理。";
inline constexpr const char* kServiceOnProjects =
    "首页可以按最新、最热浏览项目，也可以按领域、轮次和城市筛选或搜索；项目详情页可查看商业计划书和团队介绍，"
    "感兴趣的项目可以收藏。";
// The extension key that marks a big emoticon, as the application's chat kit writes it.
inline constexpr const char* kBigEmoticonKey = "isBigEmoticon";

ChatExchange::Partner makeServicePartner();
