#pragma once
#include <optional>
#include <string>
#include "Foundation/FieldTable.h"
#include "Foundation/Value.h"

// One project row of a list reply ("data"."projects"): the home list, the
// search results and the followed and collected lists. Filled key by key;
// "id" fills `myid`, keys without a field are ignored, null leaves a field
// empty and numbers become their decimal text.
class newProjectMd {
public:
    void setValuesForKeysWithDictionary(const fnd::Value& dictionary);

    static const fnd::FieldTable<newProjectMd>& fieldTable();

    // Collected when the reply carried a "collectionId", even an empty one.
    bool isCollected() const { return collectionId.has_value(); }
    // What a collect or un-collect reply leaves: the reply names no collection,
    // so a collected row holds an empty one.
    void setCollected(bool collected);

    std::string myid;
    std::string name;
    std::string intro;   // "/n" marks a line break
    std::string field;
    std::string city;
    std::string raund;
    std::string address;
    std::string amount;  // in 万
    std::string readNum;
    std::string imageList; // the address of the project's picture
    std::optional<std::string> collectionId;
};
