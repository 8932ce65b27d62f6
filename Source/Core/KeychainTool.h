#pragma once
#include <optional>
#include <string>

// The keychain stand-in: passwords under (service, account), kept in one file
// of the data folder that only the owner can read or write. Holds the device
// identifier operations the system keeps beside its API client.
class KeychainTool {
public:
    // The stored password, or nullopt when there is none (or the file cannot be read).
    static std::optional<std::string> passwordForService(const std::string& service, const std::string& account);
    // Adds a password; an existing entry is kept as it is. False when there was
    // one already or the file could not be written (logged).
    static bool addPassword(const std::string& service, const std::string& account, const std::string& password);

    // The MD5 text of this machine's identifier; empty when the machine has
    // none, since a shared stand-in would not identify anything.
    static std::string uniqueDeviceID();
    // Stores uniqueDeviceID() unless an identifier is stored already.
    static void storeUniqueDeviceIDToKeychain();
    // The stored identifier (logged), or the empty text when none is stored.
    static std::string getUniqueDeviceIDFromKeychain();
};
