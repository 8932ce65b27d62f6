/*
 * Looks chat-screen texts up in a fixed table built on the first call. An unknown key comes back
 * unchanged, so a missing entry shows its key rather than nothing.
 */
#include "Messages/Kit/KitStrings.h"

#include <map>

std::string kitText(const std::string& key)
{
    static const std::map<std::string, std::string> table = {
        {"prompt", "提示"},
        {"cancel", "取消"},
        {"ok", "确定"},
        {"delete", "删除"},
        {"copy", "复制"},
        {"transpond", "转发"},
        {"message.image1", "[图片]"},
        {"message.video1", "[视频]"},
        {"message.location1", "[位置]"},
        {"message.voice1", "[语音]"},
        {"message.file1", "[文件]"},
    };
    auto found = table.find(key);
    return found == table.end() ? key : found->second;
}
