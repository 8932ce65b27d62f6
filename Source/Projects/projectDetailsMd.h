#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "Foundation/FieldTable.h"
#include "Foundation/Value.h"

// A project's details ("data"."project" of "/project/getDetails.json"): 24
// texts filled key by key. Keys without a field are ignored ("id" among them:
// the screens keep the id themselves); numbers become their decimal text; null
// and absent leave a field absent, which the screens show as the empty text.
// Absent and empty differ for the item texts and the links.
class projectDetailsMd {
public:
    using Text = std::optional<std::string>;

    void setValuesForKeysWithDictionary(const fnd::Value& dictionary);
    // A model filled from a reply's "data"."project"; nullptr when that is no
    // dictionary (absent, null, a text...).
    static std::shared_ptr<projectDetailsMd> fromProject(const fnd::Value& project);
    static const fnd::FieldTable<projectDetailsMd>& fieldTable();

    // What a label shows for a field: the empty text when absent.
    static const std::string& shown(const Text& field);
    // A field that holds a non-empty text.
    static bool isPresent(const Text& field) { return field && !field->empty(); }
    // The items of a "/n"-separated text (slash, n; not a line break): none
    // for an absent text, one empty item for the empty text. Takes a field
    // or a part of one.
    static std::vector<std::string> items(const std::optional<std::string_view>& field);

    Text name;
    Text intro;
    Text field;
    Text amount;
    Text city;
    Text cityId;
    Text raund;
    Text uid;
    Text address;
    Text conference;
    Text investment;
    Text market;
    Text product;
    Text business;
    Text company;
    Text url;
    Text iosUrl;
    Text outcomes;
    Text team;
    Text imageList;
    Text bpUrl;
    Text serviceId;
    Text serviceName;
    Text serviceAvatar;
};
