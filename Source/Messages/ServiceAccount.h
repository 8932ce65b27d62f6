#pragma once
#include <optional>
#include <string>

// The customer-service account stored under the user default "huanxinVO" at
// sign-in: its messaging id ("service_id"), name and picture address. Read
// anew by every caller; absent keys read as empty texts.
struct ServiceAccount {
    std::string serviceId;
    std::string name;
    std::string avatar;

    // nullopt when nothing usable is stored (no dictionary or no "service_id").
    static std::optional<ServiceAccount> stored();
};
