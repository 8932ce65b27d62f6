#pragma once
#include "ChatExchange.h"

// The customer-service account as the stand-in plays it: a sender's first
// message is answered with kServiceWelcome, then every text with
// kServiceEchoPrefix and the text, a big emoticon with the same emoticon,
// and anything else with kServiceReceived. Safe to call from any thread.
inline constexpr const char* kServiceWelcome = "您好，我是岚鲸小秘书，很高兴为您服务！";
inline constexpr const char* kServiceEchoPrefix = "已收到：";
inline constexpr const char* kServiceReceived = "已收到您发来的内容，我们会尽快处理。";
// The extension key that marks a big emoticon, as the application's chat kit writes it.
inline constexpr const char* kBigEmoticonKey = "isBigEmoticon";

ChatExchange::Partner makeServicePartner();
