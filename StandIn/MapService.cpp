/*
 * Answers map requests from data in memory. geocode() finds an address in a table of places.
 * navigationPage() builds an HTML page for a destination. mapPicture() draws an SVG street map
 * whose river, streets, park and main roads are chosen from a hash of the destination, so the same
 * destination always gets the same map. The page's picture points at kMapPicturePath, with the
 * destination percent-escaped into its `dest` query.
 */
#include "MapService.h"

#include <cstdint>

#include "Foundation/PercentEscaping.h"

namespace mapService {

namespace {

// Escapes the five characters that matter in HTML text and in quoted attributes, so a name can
// neither open a tag nor end the src attribute.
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

// FNV-1a: a spread of bits that stays the same for the same text on every run.
uint32_t fingerprint(const std::string& text)
{
    uint32_t hash = 2166136261u;
    for (unsigned char byte : text)
        hash = (hash ^ byte) * 16777619u;
    return hash;
}

// The picture's own units; the SVG is shown at twice this size, 700 × 520, and the pin stands at
// the centre (175, 130).
constexpr int kWidth = 350;
constexpr int kHeight = 260;
constexpr int kPinX = kWidth / 2;
constexpr int kPinY = kHeight / 2;

std::string line(int x1, int y1, int x2, int y2, const char* colour, int width)
{
    return "<line x1=\"" + std::to_string(x1) + "\" y1=\"" + std::to_string(y1) + "\" x2=\"" + std::to_string(x2) +
           "\" y2=\"" + std::to_string(y2) + "\" stroke=\"" + colour + "\" stroke-width=\"" + std::to_string(width) +
           "\" stroke-linecap=\"square\"/>\n";
}

// A street as a map draws it: a darker edge under the road's own colour.
std::string street(int x1, int y1, int x2, int y2, const char* edge, const char* road, int width)
{
    return line(x1, y1, x2, y2, edge, width + 2) + line(x1, y1, x2, y2, road, width);
}

} // namespace

// An exact name wins at once; otherwise the longest place name found inside the address wins. With
// places "Park" and "Park Gate", the address "North Park Gate" takes "Park Gate" (9 characters
// over 4); ties keep the first met.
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
    // With no match the status is still "1", with an empty geocodes list.
    if (!location.empty())
        reply["geocodes"].push_back(fnd::Value {{"formatted_address", address}, {"location", location}});
    return reply;
}

std::string navigationPage(const std::string& destination, const std::string& name)
{
    const std::string title = escapedHtml(name.empty() ? "目的地" : name);
    // The destination is escaped first as a URL component, then the whole URL is escaped again for
    // the HTML attribute.
    const std::string picture = escapedHtml(std::string(kMapPicturePath) + "?dest=" + fnd::percentEscaped(destination, fnd::KeptBytes::Component));
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>导航</title></head><body>\n"
           "<img src=\"" + picture + "\" alt=\"地图\">\n"
           "<h2>" + title + "</h2>\n"
           "<p>目的地坐标：" + escapedHtml(destination) + "</p>\n"
           "<p>请按照路线指引前往会议地点，路上注意安全。</p>\n"
           "</body></html>\n";
}

std::string mapPicture(const std::string& destination)
{
    const uint32_t bits = fingerprint(destination);
    // Reads the hash from bit `shift` up, modulo `range`; pick(4, 50) gives 0 to 49.
    const auto pick = [bits](int shift, int range) { return static_cast<int>((bits >> shift) % static_cast<uint32_t>(range)); };

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(2 * kWidth) +
                      "\" height=\"" + std::to_string(2 * kHeight) + "\" viewBox=\"0 0 " + std::to_string(kWidth) + " " +
                      std::to_string(kHeight) + "\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#f1eee8\"/>\n";

    // A river across the top or the bottom under the side streets, which
    // cross it on bridges; a park in one corner over them.
    const int riverY = pick(2, 2) == 0 ? 22 + pick(3, 14) : kHeight - 26 - pick(3, 14);
    // riverY is 22 to 35 near the top, or 221 to 234 near the bottom (260 − 26 − 13 up to 260 −
    // 26). The curve runs from x = −10 to 360, past both edges.
    svg += "<path d=\"M -10 " + std::to_string(riverY) + " C 90 " + std::to_string(riverY - 18) + ", 240 " +
           std::to_string(riverY + 18) + ", " + std::to_string(kWidth + 10) + " " + std::to_string(riverY - 6) +
           "\" stroke=\"#a8d0ef\" stroke-width=\"16\" fill=\"none\"/>\n";
    // Side streets repeat every 74 units across and every 62 down; a columnStart of 20 gives x =
    // 20, 94, 168, 242, 316.
    const int columnStart = 20 + pick(4, 50);
    const int rowStart = 14 + pick(10, 40);
    for (int x = columnStart; x < kWidth; x += 74)
        svg += street(x, 0, x, kHeight, "#dedad2", "#ffffff", 6);
    for (int y = rowStart; y < kHeight; y += 62)
        svg += street(0, y, kWidth, y, "#dedad2", "#ffffff", 6);
    // The park's corner: x 18 or 222, y 16 or 164. Drawn after the streets, it covers them.
    const bool parkLeft = pick(0, 2) == 0;
    const bool parkTop = pick(1, 2) == 0;
    svg += "<rect x=\"" + std::to_string(parkLeft ? 18 : kWidth - 128) + "\" y=\"" +
           std::to_string(parkTop ? 16 : kHeight - 96) + "\" width=\"110\" height=\"80\" rx=\"8\" fill=\"#cfe6c1\"/>\n";

    // Two main roads that pass beside the pin.
    const int mainX = kPinX - 34 - pick(16, 24);
    // mainX falls in 118 to 141, left of the pin's 175, and mainY in 150 to 167, below its 130, so
    // neither road runs through the pin. Drawn after the park, they lie over it.
    const int mainY = kPinY + 20 + pick(20, 18);
    svg += street(mainX, 0, mainX, kHeight, "#e3b45a", "#fbd98a", 12);
    svg += street(0, mainY, kWidth, mainY, "#e3b45a", "#fbd98a", 12);

    // The pin: its point on the place, its shadow on the ground.
    svg += "<g transform=\"translate(" + std::to_string(kPinX) + " " + std::to_string(kPinY) + ")\">\n"
           "<ellipse rx=\"9\" ry=\"3.5\" fill=\"#000000\" fill-opacity=\"0.25\"/>\n"
           "<path d=\"M 0 0 C -7 -11, -15 -18, -15 -28 A 15 15 0 1 1 15 -28 C 15 -18, 7 -11, 0 0 Z\" "
           "fill=\"#e94f3f\" stroke=\"#b8382c\" stroke-width=\"1\"/>\n"
           "<circle cy=\"-28\" r=\"5.5\" fill=\"#ffffff\"/>\n</g>\n";

    // The pin group above is drawn last, so nothing covers it.
    svg += "</svg>\n";
    return svg;
}

} // namespace mapService
