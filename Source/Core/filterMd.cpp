/*
 * Fills dictionary items from the server's JSON through one shared field table, and picks the
 * cities out of a dictionary reply.
 */
#include "Core/filterMd.h"

void filterMd::setValuesForKeysWithDictionary(const fnd::Value& dictionary)
{
    fieldTable().fill(*this, dictionary);
}

const fnd::FieldTable<filterMd>& filterMd::fieldTable()
{
    // Built once, on the first call, and shared by every later fill.
    static const fnd::FieldTable<filterMd> table("filterMd",
        {{"type", &filterMd::type}, {"val", &filterMd::val}, {"name", &filterMd::name}, {"myid", &filterMd::myid}},
        {{"id", "myid"}});
    return table;
}

std::vector<filterMd> filterMd::citiesOfDictReply(const fnd::Value& reply)
{
    std::vector<filterMd> cities;
    const fnd::Value& dicts = fnd::at(reply, "data", "dicts");
    if (!fnd::isArray(dicts))
        return cities;
    for (const fnd::Value& item : dicts) {
        // For example, an item with val "0" and type 2 is skipped, while one with val "110" and
        // type 2 is kept.
        if (fnd::intValue(fnd::at(item, "val")) <= 0 || fnd::intValue(fnd::at(item, "type")) != 2)
            continue;
        filterMd city;
        city.setValuesForKeysWithDictionary(item);
        cities.push_back(std::move(city));
    }
    return cities;
}
