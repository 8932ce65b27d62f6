#include <string>
#include <gtest/gtest.h>

#include "Graphics/GlyphPreparation.h"
#include "Graphics/Image.h"
#include "UI/Screen.h"
#include "support/LaunchHost.h"

namespace {

struct Readied {
    gfx::Font font;
    std::string texts;
};

// Launched with a stored user of `roleId`: the tab bar is made and only its
// first tab shows.
void launchSignedIn(LaunchHost& world, int roleId)
{
    world.leaveGuide();
    world.storeUser(roleId);
    world.launch();
    world.driver().drain();
}

} // namespace

// Made with the tab bar, the other tabs and the screens most opened from them
// have their fixed texts' glyphs drawn and their pictures decoded in the
// background, before a person first opens them.
TEST(FirstVisitReadiness, TheTabBarReadiesWhatTheOtherTabsFirstShow)
{
    const double scale = ui::Screen::main().scale();
    struct Role {
        int roleId;
        const char* switchTitles;
    };
    for (const Role role : {Role {1, "未结束已结束"}, Role {2, "待确认已确认已结束"}}) {
        SCOPED_TRACE("role " + std::to_string(role.roleId));
        LaunchHost world;
        launchSignedIn(world, role.roleId);
        const Readied readied[] = {
            {gfx::Font::boldSystem(17), "会议消息设置个人资料保存岚鲸小秘书"},
            {gfx::Font::system(12), "0123456789:年月日"},
            {gfx::Font::system(16), std::string("系统消息新项目上线提醒关于我们清理缓存") + role.switchTitles},
            {gfx::Font::system(18), "退出登录"},
            {gfx::Font::system(14), "暂无会议"},
        };
        for (const Readied& texts : readied)
            EXPECT_TRUE(gfx::glyphsPrepared(texts.font, scale, texts.texts)) << texts.texts;
        for (const char* picture : {"团队头像", "我的进入箭头", "会议日程－无", "电话-", "地图"})
            EXPECT_TRUE(gfx::isPictureReady(picture)) << picture;
    }
}
