#pragma once
#include <string>
#include "Foundation/FieldTable.h"
#include "Foundation/Value.h"

// An investor's pending or refused application as the review screens show it.
// Never stored; it lives as long as the screen that holds it.
class personDetail {
public:
    // Key by key, like every reply model; other keys are ignored.
    void setValuesForKeysWithDictionary(const fnd::Value& dictionary);

    static const fnd::FieldTable<personDetail>& fieldTable();

    std::string nickname;
    std::string organization;
    std::string position;
    std::string account;
    std::string weixin;
    std::string regTime;
    long status = 0;
    long checkStatus = 0; // 1 under review, 2 approved, 3 refused
    std::string businessCard;
};
