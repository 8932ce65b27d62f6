#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Foundation/FieldTable.h"
#include "Foundation/Value.h"

// One item of the server's project dictionary ("data"."dicts" of
// "/project/getDict.json"): an industry field, a region or city, or a round.
class filterMd {
public:
    // Key by key; "id" fills `myid`, other keys that name no field are ignored.
    void setValuesForKeysWithDictionary(const fnd::Value& dictionary);

    static const fnd::FieldTable<filterMd>& fieldTable();

    // The cities a screen offers, from a reply of "/project/getDict.json": the
    // items of "data"."dicts" of type 2 whose "val" reads as a positive
    // integer (not the "不限" item), in reply order; none from any other reply.
    static std::vector<filterMd> citiesOfDictReply(const fnd::Value& reply);

    int32_t type = 0; // 1 industry field, 2 region or city, 3 financing round
    std::string val;  // the code sent back in filters and preferences
    std::string name;
    std::string myid;
};
