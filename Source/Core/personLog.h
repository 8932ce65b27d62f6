#pragma once
#include <cstdint>
#include <string>
#include "Foundation/FieldTable.h"
#include "Foundation/Value.h"

// The signed-in user, archived (MSCoding) under the user default "USER". Every
// reader gets a copy of its own through ZVUser::getPersonDetail() (StoredUser
// keeps the unarchived user until "USER" changes); changing a copy has no
// effect until it is stored again.
class personLog {
public:
    // Key by key: keys that name a field set it (numbers become their decimal
    // text in text fields, decimal texts their integer in integer fields);
    // other keys, nulls and values of no fitting kind are ignored.
    void setValuesForKeysWithDictionary(const fnd::Value& dictionary);

    static const fnd::FieldTable<personLog>& fieldTable();

    // An investor's roleId is 1 or 3; every other is taken for the project side.
    bool isInvestor() const { return roleId == 1 || roleId == 3; }

    int32_t gender = 0;
    int32_t status = 0;
    int32_t checkStatus = 0; // 1 under review, 2 approved, 3 refused
    int32_t roleId = 0;      // 1 or 3 investor, 2 project side
    std::string uid;
    std::string account; // the phone number
    std::string tinyHeadPortrait;
    std::string nickname;
    std::string organization;
    std::string position;
    std::string businessCard;
    std::string weixin;
    std::string huanxinId;
    std::string huanxinPass;
    std::string email;
    std::string city;
    std::string userInfo;
    std::string isProjectRemind; // "1" on, "0" off
    std::string isSynchronousCalendar;
};
