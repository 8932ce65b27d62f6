/*
 * Builds a project's details from a reply dictionary through a static 24-entry field table. It
 * also turns an optional field into the text a label shows, or into its "/n"-separated items.
 */
#include "Projects/projectDetailsMd.h"

void projectDetailsMd::setValuesForKeysWithDictionary(const fnd::Value& dictionary)
{
    fieldTable().fill(*this, dictionary);
}

std::shared_ptr<projectDetailsMd> projectDetailsMd::fromProject(const fnd::Value& project)
{
    // Anything other than a dictionary gives nullptr, which the screens take as no project.
    if (!project.is_object())
        return nullptr;
    auto model = std::make_shared<projectDetailsMd>();
    model->setValuesForKeysWithDictionary(project);
    return model;
}

const std::string& projectDetailsMd::shown(const Text& field)
{
    // The empty text is static, so the returned reference stays valid after the call.
    static const std::string none;
    return field ? *field : none;
}

std::vector<std::string> projectDetailsMd::items(const std::optional<std::string_view>& field)
{
    std::vector<std::string> found;
    // An absent field gives no items at all, unlike the empty text.
    if (!field)
        return found;
    const std::string_view text = *field;
    size_t start = 0;
    // Each search starts after the last separator, skipping its two characters. Example: "a/nb/n"
    // finds "/n" at 1 ("a", start 3), then at 4 ("b", start 6), then nothing.
    for (size_t slash = text.find("/n"); slash != std::string_view::npos; slash = text.find("/n", start)) {
        found.emplace_back(text.substr(start, slash - start));
        start = slash + 2;
    }
    // The rest after the last separator is always added, so "a/nb/n" ends with an empty third
    // item. A text without "/n" gives one item, and the empty text gives one empty item.
    found.emplace_back(text.substr(start));
    return found;
}

const fnd::FieldTable<projectDetailsMd>& projectDetailsMd::fieldTable()
{
    using M = projectDetailsMd;
    static const fnd::FieldTable<M> table("projectDetailsMd",
        {{"name", &M::name}, {"intro", &M::intro}, {"field", &M::field}, {"amount", &M::amount},
         {"city", &M::city}, {"cityId", &M::cityId}, {"raund", &M::raund}, {"uid", &M::uid},
         {"address", &M::address}, {"conference", &M::conference}, {"investment", &M::investment},
         {"market", &M::market}, {"product", &M::product}, {"business", &M::business}, {"company", &M::company},
         {"url", &M::url}, {"iosUrl", &M::iosUrl}, {"outcomes", &M::outcomes}, {"team", &M::team},
         {"imageList", &M::imageList}, {"bpUrl", &M::bpUrl}, {"serviceId", &M::serviceId},
         {"serviceName", &M::serviceName}, {"serviceAvatar", &M::serviceAvatar}});
    return table;
}
