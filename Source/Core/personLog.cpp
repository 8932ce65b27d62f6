/*
 * Fills a personLog from a user dictionary through a single FieldTable; loginVC uses it on an
 * approved reply before checking role and identity.
 */
#include "Core/personLog.h"

void personLog::setValuesForKeysWithDictionary(const fnd::Value& dictionary)
{
    fieldTable().fill(*this, dictionary);
}

const fnd::FieldTable<personLog>& personLog::fieldTable()
{
    // The table is built once, on first use. The key text must match the reply exactly: roleId,
    // uid and account feed loginVC's usability checks, and huanxinId and huanxinPass name the same
    // keys loginVC reads directly for the messaging log-in.
    static const fnd::FieldTable<personLog> table("personLog", {
        {"gender", &personLog::gender},
        {"status", &personLog::status},
        {"checkStatus", &personLog::checkStatus},
        {"roleId", &personLog::roleId},
        {"uid", &personLog::uid},
        {"account", &personLog::account},
        {"tinyHeadPortrait", &personLog::tinyHeadPortrait},
        {"nickname", &personLog::nickname},
        {"organization", &personLog::organization},
        {"position", &personLog::position},
        {"businessCard", &personLog::businessCard},
        {"weixin", &personLog::weixin},
        {"huanxinId", &personLog::huanxinId},
        {"huanxinPass", &personLog::huanxinPass},
        {"email", &personLog::email},
        {"city", &personLog::city},
        {"userInfo", &personLog::userInfo},
        {"isProjectRemind", &personLog::isProjectRemind},
        {"isSynchronousCalendar", &personLog::isSynchronousCalendar},
    });
    return table;
}
