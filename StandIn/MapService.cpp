#include "MapService.h"

namespace mapService {

namespace {

std::string escapedHtml(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace

fnd::Value geocode(const fnd::Value& places, const std::string& address)
{
    std::string location;
    size_t matched = 0;
    for (const auto& [name, place] : places.items()) {
        if (name == address) {
            location = fnd::textForm(place);
            break;
        }
        if (!name.empty() && name.size() > matched && address.find(name) != std::string::npos) {
            location = fnd::textForm(place);
            matched = name.size();
        }
    }
    fnd::Value reply;
    reply["status"] = "1";
    reply["info"] = "OK";
    reply["geocodes"] = fnd::Value::array();
    if (!location.empty())
        reply["geocodes"].push_back(fnd::Value {{"formatted_address", address}, {"location", location}});
    return reply;
}

std::string navigationPage(const std::string& destination, const std::string& name)
{
    std::string title = escapedHtml(name.empty() ? "目的地" : name);
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>导航</title></head><body>\n"
           "<h1>前往 " + title + "</h1>\n"
           "<p>目的地坐标：" + escapedHtml(destination) + "</p>\n"
           "<p>请按照路线指引前往会议地点，路上注意安全。</p>\n"
           "</body></html>\n";
}

} // namespace mapService
