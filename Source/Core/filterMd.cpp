#include "Core/filterMd.h"

void filterMd::setValuesForKeysWithDictionary(const fnd::Value& dictionary)
{
    fieldTable().fill(*this, dictionary);
}

const fnd::FieldTable<filterMd>& filterMd::fieldTable()
{
    static const fnd::FieldTable<filterMd> table("filterMd",
        {{"type", &filterMd::type}, {"val", &filterMd::val}, {"name", &filterMd::name}, {"myid", &filterMd::myid}},
        {{"id", "myid"}});
    return table;
}
