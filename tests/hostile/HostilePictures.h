#pragma once
#include <string>
#include <vector>
#include "hostile/HostileCorpus.h"

class ScriptedFetcher;

// Pictures a hostile server points to: each picture address of an action's
// valid reply replaced by one that serves a 16384 x 2441 picture, or by one
// whose reply states a body of a gigabyte.
namespace hostile {

inline constexpr const char* kHugePictureAddress = "http://127.0.0.1:9/hostile/16k.jpg";
inline constexpr const char* kGigabyteAddress = "http://127.0.0.1:9/hostile/gigabyte.jpg";

// `success` with its picture addresses (".png" or ".jpg", also inside texts
// that hold JSON) replaced, one entry per hostile picture; none when the
// reply names no picture.
std::vector<Entry> pictureEntries(const std::string& label, const std::string& success);

// Scripts `fetcher` to serve the hostile pictures that `body` names.
void serveHostilePictures(ScriptedFetcher& fetcher, const std::string& body);

} // namespace hostile
