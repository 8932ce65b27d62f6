#pragma once
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <httplib.h>

#include "Foundation/Value.h"
#include "support/DispatcherClient.h"
#include "support/PatientHttp.h"
#include "support/StandInProcess.h"

// Posts JSON to the stand-in's messaging and push services and reads the
// reply; null when nothing or no JSON answered.
inline fnd::Value postJson(const StandInProcess& server, const std::string& path, const fnd::Value& body)
{
    httplib::Client http(server.base());
    waitPatiently(http);
    auto result = http.Post(path, body.dump(), "application/json");
    if (!result)
        return fnd::Value();
    return fnd::parseJSON(result->body).value_or(fnd::Value());
}

// A fresh server with the demo data for every test, so tests that change the
// state cannot see each other's changes.
class StandInTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.isRunning()) << "standin-server did not start: " << server.errorText(); }

    // The user and device parameters a signed-in application puts before the
    // action's own entries.
    static DispatcherClient::Entries as(const std::string& uid, const std::string& account, const std::string& roleId,
                                        const DispatcherClient::Entries& entries = {})
    {
        DispatcherClient::Entries all {
            {"uid", uid}, {"account", account}, {"roleId", roleId}, {"clientType", "IOS"}, {"version", "10.0"},
            {"clientId", ""}, {"appVersion", "1.0.0"}, {"mac", "02:00:00:00:00:01"}, {"model", "iPhone"},
        };
        all.insert(all.end(), entries.begin(), entries.end());
        return all;
    }
    static DispatcherClient::Entries investor(const DispatcherClient::Entries& entries = {})
    {
        return as("u1001", "13800000001", "1", entries);
    }
    static DispatcherClient::Entries projectSide(const DispatcherClient::Entries& entries = {})
    {
        return as("u2001", "13800000002", "2", entries);
    }

    // Every address a project's details name (its picture, plan, site, app
    // page and its team's avatars) lies on this server and is served.
    void expectEveryAddressServed(const fnd::Value& project, const fnd::Value& team)
    {
        std::vector<std::string> addresses {fnd::textForm(fnd::at(project, "imageList"))};
        for (const char* key : {"bpUrl", "url", "iosUrl"}) {
            if (!fnd::displayText(fnd::at(project, key)).empty())
                addresses.push_back(fnd::textForm(fnd::at(project, key)));
        }
        for (const auto& member : team)
            addresses.push_back(fnd::textForm(fnd::at(member, "avatar")));
        for (const auto& address : addresses) {
            ASSERT_EQ(address.rfind(server.base(), 0), 0u) << address;
            EXPECT_TRUE(client.get(address.substr(server.base().size()))) << address;
        }
    }

    StandInProcess server;
    DispatcherClient client {server.port()};
};
