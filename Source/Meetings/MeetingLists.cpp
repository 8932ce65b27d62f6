/*
 * Assembles a meeting list from the list scaffold's description: the look, the paging rules, the
 * request sender, the empty view, the cells and an optional swipe-to-delete. Separately, it
 * prepares pictures and glyphs for a meetings tab before the tab first shows.
 */
#include "Meetings/MeetingLists.h"

#include "Core/HouseLook.h"
#include "Graphics/GlyphPreparation.h"
#include "Graphics/Image.h"
#include "Meetings/MeetingCellParts.h"
#include "Meetings/MeetingsLook.h"
#include "UI/NavigationBar.h"
#include "UI/Screen.h"

namespace {

// Both constants are used twice, in the list's empty view and in prepareMeetingTab, so what is
// prepared matches what the empty list shows.
constexpr const char* kEmptyListPicture = "会议日程－无";
constexpr const char* kEmptyListText = "暂无会议";

} // namespace

std::shared_ptr<ListTable<meetingLIstMd>> makeMeetingList(
    ui::ViewController& screen, ui::View& parent, MeetingListFilter filter, const gfx::Rect& frame,
    ListCells<meetingLIstMd> cells, std::function<void(const std::shared_ptr<meetingLIstMd>&)> deleteCancelled)
{
    ListTable<meetingLIstMd>::Description description {
        .look = {.frame = frame, .background = HouseColors::listBackground},
        .rules = {.itemsPath = {"data", "meetings"}, .footerKind = ui::RefreshFooter::Kind::Back, .readsTotalCount = true},
        .send = [filter](const PagedListCore::Request& request, replyBlock block) {
            // The lambda holds its own copy of filter; each request passes only its page number
            // and reply block on to it.
            filter.requestPage(request.page, std::move(block));
        },
        .empty = {.picture = kEmptyListPicture, .text = kEmptyListText},
        .cells = std::move(cells),
    };
    // Swiping is configured only when a delete callback is given, and even then only rows whose
    // meeting isCancelled() can be swiped.
    if (deleteCancelled) {
        description.swipes = [](const meetingLIstMd& meeting) { return meeting.isCancelled(); };
        description.swipedAway = std::move(deleteCancelled);
        description.swipeTitle = "删除会议";
    }
    auto list = ListTable<meetingLIstMd>::create(screen, parent, std::move(description));
    list->table().setShowsVerticalScrollIndicator(false);
    return list;
}

void prepareMeetingTab(std::vector<std::string> switchTitles)
{
    using namespace meetingCellParts;
    gfx::preparePicturesNamed({meetingsLook::kKefuPicture, kEmptyListPicture, kPhoneIcon, kPhoneIconCancelled, kMapIcon,
                               kMapIconCancelled, kKeepsFollowingStamp, kStoppedFollowingStamp});
    // The empty text's size is read from a default EmptyListView::Content, so its glyphs are drawn
    // at the size the empty view uses.
    gfx::prepareGlyphs({{ui::NavigationBar::kTitleFont, {meetingsLook::kTabTitle}},
                        {gfx::Font::system(meetingsLook::kSwitchTitleSize), std::move(switchTitles)},
                        {gfx::Font::system(EmptyListView::Content{}.textSize), {kEmptyListText}}},
                       ui::Screen::main().scale(), {});
}
