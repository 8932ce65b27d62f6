#include "Routes.h"

#include <fstream>
#include <sstream>
#include <httplib.h>

#include "DemoState.h"
#include "Dispatcher.h"
#include "MapService.h"

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kHtml = "text/html; charset=utf-8";

std::string dumped(const fnd::Value& value)
{
    // The output is compact (indent -1) and keeps non-ASCII text as UTF-8. Invalid UTF-8 is
    // replaced rather than thrown on, so a reply is always sent.
    return value.dump(-1, ' ', false, fnd::Value::error_handler_t::replace);
}

std::optional<std::string> fileText(const std::string& path)
{
    // The file is read in binary so the page bytes go out unchanged. A missing or unreadable file
    // gives nullopt, which the page route turns into a 404.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Nullopt, not the empty text, when the multipart field is absent, so the dispatcher can tell a
// missing field from an empty one.
std::optional<std::string> formField(const httplib::Request& request, const char* name)
{
    if (!request.has_file(name))
        return std::nullopt;
    return request.get_file_value(name).content;
}

void servePage(httplib::Server& server, const char* path, const std::string& file)
{
    // The path is captured by value and the file is re-read on every request, so edits to a page
    // show without a restart.
    server.Get(path, [file](const httplib::Request&, httplib::Response& response) {
        if (auto page = fileText(file))
            response.set_content(*page, kHtml);
        else
            response.status = 404;
    });
}

} // namespace

bool installRoutes(httplib::Server& server, Dispatcher& dispatcher, const DemoState& state, const std::string& dataFolder)
{
    server.Post("/mainDispatcher/dispatcher.htm", [&dispatcher](const httplib::Request& request, httplib::Response& response) {
        std::optional<Upload> file;
        if (request.has_file("file")) {
            auto part = request.get_file_value("file");
            // Copies the part's declared content type and its bytes.
            file = Upload {part.content_type, part.content};
        }
        response.set_content(dumped(dispatcher.handle(formField(request, "v"), file)), kJson);
    });

    // For tests: answers once the request log holds every request answered before.
    server.Get("/test/logWritten", [&dispatcher](const httplib::Request&, httplib::Response& response) {
        dispatcher.waitUntilLogged();
        response.set_content("{\"ok\":true}", kJson);
    });

    servePage(server, "/user/about.htm", dataFolder + "/pages/about.htm");
    servePage(server, "/user/registerAgreement.htm", dataFolder + "/pages/registerAgreement.htm");

    // The pattern matches a single path segment with no slash, and matches[1] is that name as the
    // dispatcher stored it.
    server.Get(R"(/uploads/([^/]+))", [&dispatcher](const httplib::Request& request, httplib::Response& response) {
        if (auto upload = dispatcher.upload(request.matches[1]))
            response.set_content(upload->content, upload->contentType.c_str());
        else
            response.status = 404;
    });

    // The places never change after loading, so these read the state unlocked.
    server.Get("/v3/geocode/geo", [&state](const httplib::Request& request, httplib::Response& response) {
        fnd::Value reply = mapService::geocode(state.places, request.get_param_value("address"));
        response.set_content(dumped(reply), kJson);
    });
    server.Get("/navi/", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(
            mapService::navigationPage(request.get_param_value("dest"), request.get_param_value("destName")), kHtml);
    });
    server.Get(mapService::kMapPicturePath, [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(mapService::mapPicture(request.get_param_value("dest")), "image/svg+xml");
    });

    // Returns false when the folder is not a directory, so startup fails instead of serving no
    // files.
    return server.set_mount_point("/files", dataFolder + "/files");
}
