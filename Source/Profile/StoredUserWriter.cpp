/*
 * Writes server-confirmed fields into the stored user by reading it fresh, checking its uid,
 * applying the change and storing it back; takeTexts collects the text-valued keys into one
 * dictionary and goes through the same change.
 */
#include "Profile/StoredUserWriter.h"

#include <memory>

#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Foundation/Log.h"

bool StoredUserWriter::change(const std::string& uid, const std::function<void(personLog&)>& change)
{
    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    // No stored user (signed out) or another uid means the reply belongs to a user who left, so
    // nothing is written.
    if (!user || user->uid != uid) {
        fnd::log("a reply for user " + uid + " came after that user left; the stored user is left as it is");
        return false;
    }
    change(*user);
    ZVUser::storePersonDetail(*user);
    return true;
}

bool StoredUserWriter::takeTexts(const std::string& uid, const fnd::Value& data,
                                 std::initializer_list<const char*> keys)
{
    fnd::Value texts = fnd::Value::object();
    for (const char* key : keys) {
        const fnd::Value& value = fnd::at(data, key);
        if (fnd::isText(value))
            texts[key] = value;
    }
    return change(uid, [&texts](personLog& user) { user.setValuesForKeysWithDictionary(texts); });
}
