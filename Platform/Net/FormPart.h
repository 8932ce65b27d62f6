#pragma once
#include <optional>
#include <string>
#include <utility>

// One part of a multipart/form-data body (RFC 7578): a text field, or a file
// with its file name and content type. Parts go on the wire in the order given.
namespace net {

struct FormPart {
    std::string name;
    std::string data;                    // the field's text or the file's bytes
    std::optional<std::string> fileName; // present only for a file part
    std::string contentType;             // empty for a text field

    static FormPart field(std::string name, std::string value)
    {
        return {std::move(name), std::move(value), std::nullopt, {}};
    }
    static FormPart file(std::string name, std::string fileName, std::string contentType, std::string bytes)
    {
        return {std::move(name), std::move(bytes), std::move(fileName), std::move(contentType)};
    }
    bool isFile() const { return fileName.has_value(); }
};

} // namespace net
