/*
 * Checks that net::apiBaseAddress, chatBaseAddress and mapBaseAddress come from their environment
 * variables with trailing slashes dropped, and that an empty variable counts as unset. Chat and
 * map fall back to the API address, which falls back to a built-in one. SavedAddresses puts the
 * variables back once the test is over.
 */
#include <cstdlib>
#include <optional>
#include <string>
#include <gtest/gtest.h>

#include "Net/ServiceAddresses.h"

namespace {

constexpr const char* kVariables[] = {"LANJING_API_BASE", "LANJING_CHAT_BASE", "LANJING_MAP_BASE"};

// Puts the three variables back as they were when it is gone.
class SavedAddresses {
public:
    SavedAddresses()
    {
        // Only variables that are set are saved; a missing one stays nullopt and is unset again on
        // restore.
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            if (const char* value = std::getenv(kVariables[i]))
                m_saved[i] = value;
        }
    }
    ~SavedAddresses()
    {
        for (size_t i = 0; i < std::size(kVariables); ++i)
            set(kVariables[i], m_saved[i] ? m_saved[i]->c_str() : nullptr);
    }
    static void set(const char* name, const char* value)
    {
        // A null value removes the variable rather than setting it empty.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    std::optional<std::string> m_saved[std::size(kVariables)];
};

} // namespace

TEST(ServiceAddresses, EachServiceFromItsVariableElseTheAPIServer)
{
    struct Case {
        const char* name;
        const char* api;
        const char* chat;
        const char* map;
        std::string expectedAPI, expectedChat, expectedMap;
    };
    const std::string builtIn = "http://127.0.0.1:8080";
    const Case cases[] = {
        {"nothing set", nullptr, nullptr, nullptr, builtIn, builtIn, builtIn},
        {"empty counts as unset", "", "", "", builtIn, builtIn, builtIn},
        {"API server moves the others along", "http://api.test:2/", nullptr, nullptr,
         "http://api.test:2", "http://api.test:2", "http://api.test:2"},
        {"each its own", "http://api.test:2", "http://chat.test:1", "http://map.test:3//",
         "http://api.test:2", "http://chat.test:1", "http://map.test:3"},
        {"messaging alone", nullptr, "http://chat.test:1/prefix/", nullptr,
         builtIn, "http://chat.test:1/prefix", builtIn},
    };
    // Made before the loop, so the variables are restored after all cases have run.
    SavedAddresses saved;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedAddresses::set("LANJING_API_BASE", c.api);
        SavedAddresses::set("LANJING_CHAT_BASE", c.chat);
        SavedAddresses::set("LANJING_MAP_BASE", c.map);
        EXPECT_EQ(net::apiBaseAddress(), c.expectedAPI);
        EXPECT_EQ(net::chatBaseAddress(), c.expectedChat);
        EXPECT_EQ(net::mapBaseAddress(), c.expectedMap);
    }
}
