/*
 * Makes the picture entries of the hostile corpus and serves the pictures they point to.
 * pictureEntries points every picture address in a valid reply at one of two hostile addresses.
 * serveHostilePictures then sets up the scripted fetcher for whichever of those addresses a body
 * names.
 */
#include "hostile/HostilePictures.h"

#include <cstdint>
#include <regex>
#include <vector>
#include "support/LargePicture.h"
#include "support/ScriptedFetcher.h"

namespace hostile {

namespace {

constexpr int kWide = 16384;
constexpr int kHigh = 2441;
// 1 << 30 = 1,073,741,824 bytes, the length stated for the gigabyte picture.
constexpr uint64_t kGigabyte = uint64_t{1} << 30;

// Made once per process, and only when an entry names it.
const std::string& hugePicture()
{
    static const std::string bytes = photographLikeJPEG(kWide, kHigh);
    return bytes;
}

} // namespace

std::vector<Entry> pictureEntries(const std::string& label, const std::string& success)
{
    // The match stops at a quote, a backslash or whitespace, so addresses inside escaped JSON
    // texts are found too. Case is ignored, so ".JPG" matches.
    static const std::regex pictureAddress(R"(https?://[^"\\\s]+\.(png|jpg))", std::regex::icase);
    if (!std::regex_search(success, pictureAddress))
        return {};
    return {
        {label + ", every picture 16384 x 2441", Delivery::Reply, 200,
         std::regex_replace(success, pictureAddress, kHugePictureAddress)},
        {label + ", every picture a body of a gigabyte", Delivery::Reply, 200,
         std::regex_replace(success, pictureAddress, kGigabyteAddress)},
    };
}

void serveHostilePictures(ScriptedFetcher& fetcher, const std::string& body)
{
    if (body.find(kHugePictureAddress) != std::string::npos)
        fetcher.onBody(kHugePictureAddress, hugePicture());
    if (body.find(kGigabyteAddress) != std::string::npos)
        fetcher.onStatedLength(kGigabyteAddress, kGigabyte);
}

} // namespace hostile
