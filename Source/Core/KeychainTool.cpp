#include "Core/KeychainTool.h"

#include <cerrno>
#include "Core/LWMD5.h"
#include "Foundation/Files.h"
#include "Foundation/Log.h"
#include "Foundation/Paths.h"
#include "Foundation/Value.h"

namespace {

constexpr const char* kDeviceIDService = "lanjing.device";
constexpr const char* kDeviceIDAccount = "uniqueDeviceID";
// The keychain holds a few identifiers; anything near this is not our file.
constexpr size_t kMaxKeychainBytes = 64u << 10;
// systemd's per-machine identifier: stable across runs, private to the machine.
constexpr const char* kMachineIDPath = "/etc/machine-id";

std::string keychainPath()
{
    return fnd::Paths::preferences() + "/keychain.json";
}

// {service: {account: password}}; an absent file is an empty keychain, an
// unreadable one (or one that is no longer a small regular file) is nullopt so
// that nothing overwrites what it may hold.
std::optional<fnd::Value> readKeychain()
{
    fnd::FileRead read = fnd::readStoredFile(keychainPath(), kMaxKeychainBytes);
    if (!read.contents) {
        if (read.error == ENOENT)
            return fnd::Value::object();
        fnd::log("keychain cannot be read: " + read.problem);
        return std::nullopt;
    }
    std::optional<fnd::Value> keychain = fnd::parseJSON(*read.contents);
    if (!keychain || !keychain->is_object()) {
        fnd::log("keychain file is not readable: " + keychainPath());
        return std::nullopt;
    }
    return keychain;
}

std::string trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

std::optional<std::string> KeychainTool::passwordForService(const std::string& service, const std::string& account)
{
    std::optional<fnd::Value> keychain = readKeychain();
    if (!keychain)
        return std::nullopt;
    const fnd::Value& password = fnd::at(*keychain, service, account);
    if (!password.is_string())
        return std::nullopt;
    return password.get<std::string>();
}

bool KeychainTool::addPassword(const std::string& service, const std::string& account, const std::string& password)
{
    std::optional<fnd::Value> keychain = readKeychain();
    if (!keychain || !fnd::at(*keychain, service, account).is_null())
        return false;
    if (!(*keychain)[service].is_object())
        (*keychain)[service] = fnd::Value::object();
    (*keychain)[service][account] = password;
    // The temporary file the write goes through is created owner-only, and the
    // rename keeps that mode.
    std::string text = keychain->dump(-1, ' ', false, fnd::Value::error_handler_t::replace);
    fnd::FileWrite written = fnd::writeFileAtomically(keychainPath(), text);
    if (!written.ok) {
        fnd::log("keychain not written: " + written.error);
        return false;
    }
    return true;
}

std::string KeychainTool::uniqueDeviceID()
{
    fnd::FileRead read = fnd::readWholeFile(kMachineIDPath);
    std::string identifier = read.contents ? trimmed(*read.contents) : "";
    if (identifier.empty()) {
        fnd::log("this machine has no identifier");
        return "";
    }
    return LWMD5::md5(identifier);
}

void KeychainTool::storeUniqueDeviceIDToKeychain()
{
    std::string identifier = uniqueDeviceID();
    if (!identifier.empty())
        addPassword(kDeviceIDService, kDeviceIDAccount, identifier);
}

std::string KeychainTool::getUniqueDeviceIDFromKeychain()
{
    std::string identifier = passwordForService(kDeviceIDService, kDeviceIDAccount).value_or("");
    fnd::log("uniqueDeviceID: " + identifier);
    return identifier;
}
