/*
 * Fills a project row through a static field table that maps reply keys to members, with "id"
 * going to myid. The collected state is kept as whether collectionId is present.
 */
#include "Projects/newProjectMd.h"

void newProjectMd::setValuesForKeysWithDictionary(const fnd::Value& dictionary)
{
    fieldTable().fill(*this, dictionary);
}

void newProjectMd::setCollected(bool collected)
{
    // Un-collecting drops the id. Collecting keeps an existing id, and only a row without one gets
    // an empty text, which still counts as collected.
    if (!collected)
        collectionId.reset();
    else if (!collectionId)
        collectionId = std::string();
}

const fnd::FieldTable<newProjectMd>& newProjectMd::fieldTable()
{
    static const fnd::FieldTable<newProjectMd> table("newProjectMd",
        {{"myid", &newProjectMd::myid}, {"name", &newProjectMd::name}, {"intro", &newProjectMd::intro},
         {"field", &newProjectMd::field}, {"city", &newProjectMd::city}, {"raund", &newProjectMd::raund},
         {"address", &newProjectMd::address}, {"amount", &newProjectMd::amount},
         {"readNum", &newProjectMd::readNum}, {"imageList", &newProjectMd::imageList},
         {"collectionId", &newProjectMd::collectionId}},
        {{"id", "myid"}});
    return table;
}
