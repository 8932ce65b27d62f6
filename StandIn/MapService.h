#pragma once
#include <string>

#include "Foundation/Value.h"

// The map vendor's two web services as the meeting screens use them.
namespace mapService {

// The geocoding reply for `address`: the place whose name is the address, or
// failing that the longest place name the address contains. No match gives an
// empty "geocodes" list.
fnd::Value geocode(const fnd::Value& places, const std::string& address);
// The navigation page to "lng,lat" `destination`, titled with `name`; both are
// escaped, since they come straight from the query.
std::string navigationPage(const std::string& destination, const std::string& name);

} // namespace mapService
