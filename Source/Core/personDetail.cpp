/*
 * Fills a personDetail from a reply dictionary through one FieldTable, which pairs each reply key
 * with the member it sets.
 */
#include "Core/personDetail.h"

void personDetail::setValuesForKeysWithDictionary(const fnd::Value& dictionary)
{
    fieldTable().fill(*this, dictionary);
}

const fnd::FieldTable<personDetail>& personDetail::fieldTable()
{
    // The table is a function-local static, so it is built once, on the first fill, and every
    // later fill shares it.
    static const fnd::FieldTable<personDetail> table("personDetail", {
        {"nickname", &personDetail::nickname},
        {"organization", &personDetail::organization},
        {"position", &personDetail::position},
        {"account", &personDetail::account},
        {"weixin", &personDetail::weixin},
        {"regTime", &personDetail::regTime},
        {"status", &personDetail::status},
        {"checkStatus", &personDetail::checkStatus},
        {"businessCard", &personDetail::businessCard},
    });
    return table;
}
