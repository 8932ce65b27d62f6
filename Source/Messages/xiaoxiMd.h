#pragma once
#include <string>
#include "Foundation/FieldTable.h"
#include "Foundation/Value.h"

// One system message, an entry of "data"."messages" of "/message/getMessages.json".
class xiaoxiMd {
public:
    // Key by key; keys that name no field are ignored.
    void setValuesForKeysWithDictionary(const fnd::Value& dictionary);

    static const fnd::FieldTable<xiaoxiMd>& fieldTable();

    // The date of `createTime` as "%ld.%ld.%ld" (year, month, day, no leading
    // zeros); "" when the message has no time.
    std::string dateText() const;

    std::string messageTitle;
    std::string messageDetail;
    fnd::Value createTime; // milliseconds since 1970, a number or a text of digits
};
