#pragma once
#include <cstdint>
#include <string>
#include "Foundation/FieldTable.h"
#include "Foundation/Value.h"

// One banner of "/user/getBanner.json" ("data"."banners"), filled key by key.
class bannerMd {
public:
    void setValuesForKeysWithDictionary(const fnd::Value& dictionary);

    static const fnd::FieldTable<bannerMd>& fieldTable();

    int32_t height = 0; // of the picture, in pixels
    int32_t width = 0;
    std::string imageUrl;
    std::string url;
    std::string name;
    std::string redirectType; // "1" opens `url` outside the application, "2" in the banner page
};
