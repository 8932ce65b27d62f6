#include <string>
#include <gtest/gtest.h>

#include "Foundation/SecretEntries.h"
#include "Foundation/Value.h"

TEST(SecretEntries, PasswordsTheSmsCodeAndTokensAreSecretWhateverTheCase)
{
    const std::pair<const char*, bool> cases[] = {
        {"huanxinPass", true}, {"passWord", true},     {"password", true},   {"PASSWORD", true},
        {"code", true},        {"Code", true},         {"token", true},      {"deviceToken", true},
        {"accessTOKEN", true}, {"clientSecret", true}, {"retCode", false},   {"account", false},
        {"huanxinId", false},  {"nickname", false},    {"codeSent", false},  {"", false},
    };
    for (const auto& [key, secret] : cases)
        EXPECT_EQ(fnd::isSecretEntry(key), secret) << key;
}

// A reply as the log writes it keeps everything but the secrets' values, at
// any depth: in objects, in objects inside lists, and whole when a secret
// holds a list or an object.
TEST(SecretEntries, TheLogFormHidesTheValueOfEverySecretEntryAtAnyDepth)
{
    const fnd::Value reply = fnd::Value::parse(R"({
        "retCode": 1,
        "data": {"uid": "u7", "huanxinId": "hx7", "huanxinPass": "hx-pass-7781",
                 "devices": [{"name": "phone", "deviceToken": "tok-5521"}],
                 "passWord": {"sms": "8832"}, "code": 4417}
    })");
    const std::string hidden = R"({"retCode":1,"data":{"uid":"u7","huanxinId":"hx7","huanxinPass":"***",)"
                               R"("devices":[{"name":"phone","deviceToken":"***"}],"passWord":"***","code":"***"}})";
    EXPECT_EQ(fnd::logForm(reply, fnd::kWholeValue), hidden);
    EXPECT_EQ(fnd::logForm(reply), hidden) << "well under the cut";
}

TEST(SecretEntries, AValueWithoutSecretsIsLoggedWholeAsItsTextForm)
{
    const fnd::Value reply = fnd::Value::parse(
        R"({"retCode":1,"msg":"成功","data":{"rows":[1,2.5,true,null,"文字"],"page":{"lastPage":1}}})");
    EXPECT_EQ(fnd::logForm(reply, fnd::kWholeValue), fnd::textForm(reply));
}

// The cut of a long log line never lets a secret through: a key cut short
// still has its value hidden.
TEST(SecretEntries, ASecretWhoseKeyIsCutIsStillHidden)
{
    const fnd::Value reply = {{"a", "x"}, {"huanxinPass", 7781}};
    for (long characters = 1; characters <= 20; ++characters) {
        SCOPED_TRACE(characters);
        EXPECT_EQ(fnd::logForm(reply, characters).find("7781"), std::string::npos);
    }
}
