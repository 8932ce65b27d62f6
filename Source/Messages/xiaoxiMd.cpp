/*
 * Fills a message from a server dictionary through a single shared field table of three keys, and
 * formats the message's creation time as a date text.
 */
#include "Messages/xiaoxiMd.h"

#include "Core/timeTool.h"

void xiaoxiMd::setValuesForKeysWithDictionary(const fnd::Value& dictionary)
{
    fieldTable().fill(*this, dictionary);
}

const fnd::FieldTable<xiaoxiMd>& xiaoxiMd::fieldTable()
{
    // Built once on first use as a function-local static, then shared by every message.
    static const fnd::FieldTable<xiaoxiMd> table(
        "xiaoxiMd", {{"messageTitle", &xiaoxiMd::messageTitle},
                     {"messageDetail", &xiaoxiMd::messageDetail},
                     {"createTime", &xiaoxiMd::createTime}});
    return table;
}

std::string xiaoxiMd::dateText() const
{
    if (createTime.is_null())
        return "";
    const fnd::Date date = timeTool::changeToDate(createTime);
    // The year, month and day each come from timeTool as separate numbers.
    return fnd::format("%ld.%ld.%ld", timeTool::GetYear(date), timeTool::GetMonth(date), timeTool::GetDay(date));
}
