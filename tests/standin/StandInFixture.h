#pragma once
#include <string>
#include <gtest/gtest.h>

#include "support/DispatcherClient.h"
#include "support/StandInProcess.h"

// A fresh server with the demo data for every test, so tests that change the
// state cannot see each other's changes.
class StandInTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.isRunning()) << "standin-server did not start"; }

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

    StandInProcess server;
    DispatcherClient client {server.port()};
};
