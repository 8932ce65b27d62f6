/*
 * Fills a banner from one reply dictionary through a single static field table, built on first
 * use, that maps six reply keys to the members of the same name.
 */
#include "Projects/bannerMd.h"

void bannerMd::setValuesForKeysWithDictionary(const fnd::Value& dictionary)
{
    fieldTable().fill(*this, dictionary);
}

const fnd::FieldTable<bannerMd>& bannerMd::fieldTable()
{
    static const fnd::FieldTable<bannerMd> table("bannerMd",
        {{"height", &bannerMd::height}, {"width", &bannerMd::width}, {"imageUrl", &bannerMd::imageUrl},
         {"url", &bannerMd::url}, {"name", &bannerMd::name}, {"redirectType", &bannerMd::redirectType}});
    return table;
}
