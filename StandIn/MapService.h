#pragma once
#include <string>

#include "Foundation/Value.h"

// The map vendor's two web services as the meeting screens use them, and the
// map picture the navigation page shows.
namespace mapService {

// The geocoding reply for `address`: the place whose name is the address, or
// failing that the longest place name the address contains. No match gives an
// empty "geocodes" list.
fnd::Value geocode(const fnd::Value& places, const std::string& address);
// The navigation page to "lng,lat" `destination`, titled with `name`: the map
// picture (mapPicture, served at kMapPicturePath) over the place's name and
// coordinates. Both come straight from the query, so both are escaped.
std::string navigationPage(const std::string& destination, const std::string& name);

inline constexpr const char* kMapPicturePath = "/navi/map.svg";
// A drawn street map with a pin at its centre, in SVG: drawn on 350 by 260
// units and sized twice that, so that a screen of scale 2 shows it sharp
// when a page narrows it to its width. The streets, a park and a river fall
// where `destination` decides, so each place has its own map and the same
// place always the same one. Any text will do.
std::string mapPicture(const std::string& destination);

} // namespace mapService
