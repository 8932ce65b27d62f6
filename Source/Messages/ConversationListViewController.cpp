/*
 * Runs the messages tab: a table with a fixed system-message row in section 0 and one row per
 * conversation in section 1, newest first. Each appearance re-registers a listener for group-list
 * updates, reloads the conversations on a serial background queue and fetches the first page of
 * system messages. Disappearance drops the listener and sets the tab badge to the client's total
 * unread count. Selecting a row pushes either the system-messages screen or a ChatViewController,
 * and swiping deletes a conversation in both the client and the table.
 */
#include "Messages/ConversationListViewController.h"

#include <algorithm>

#include "Chat/ChatListener.h"
#include "Chat/Client.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/NavigationBarLook.h"
#include "Core/ScreenRequest.h"
#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Foundation/DateFormatter.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/Log.h"
#include "Foundation/Memory.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "Graphics/GlyphPreparation.h"
#include "Graphics/Image.h"
#include "Messages/ChatViewController.h"
#include "Messages/MessageVC.h"
#include "Messages/Kit/ConversationCell.h"
#include "Messages/Kit/ConversationModel.h"
#include "Messages/Kit/Emotion.h"
#include "Messages/Kit/KitStrings.h"
#include "Messages/ServiceAccount.h"
#include "Messages/openServiceChat.h"
#include "Messages/xiaoxiCell.h"
#include "Messages/xiaoxiMd.h"
#include "UI/BarButtonItem.h"
#include "UI/ImageView.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/TabBar.h"
#include "UI/TabBarController.h"

namespace {

// This is the badge's tab index, the third tab. With two or fewer tabs no badge is set.
constexpr size_t kMessagesTab = 2;
constexpr double kRowHeight = 72;
constexpr const char* kSystemRowIdentifier = "ssss";
constexpr const char* kTitle = "消息";
constexpr const char* kSystemRowTitle = "系统消息";
constexpr const char* kSystemRowPicture = "系统消息";
constexpr const char* kNoSystemMessage = "暂无通知";
constexpr double kSystemTitleSize = 16;
constexpr double kSystemDetailSize = 12;
constexpr double kSystemDateSize = 14;
// Stamps from here on are milliseconds; smaller ones are seconds.
constexpr int64_t kFirstMillisecondStamp = 140000000001;

// Hears the messaging client's group events for the tab.
class GroupListListener final : public chat::ChatListener {
public:
    // The listener holds the tab weakly, so the client's listener list does not keep the tab
    // alive. An update arriving after the tab is gone is ignored.
    explicit GroupListListener(std::weak_ptr<ConversationListViewController> tab) : m_tab(std::move(tab)) {}
    void groupListDidUpdate() override
    {
        if (auto tab = m_tab.lock())
            tab->refreshConversations();
    }

private:
    std::weak_ptr<ConversationListViewController> m_tab;
};

int64_t latestTime(const chat::Conversation& conversation)
{
    // A conversation with no message counts as time 0, so it sorts after every conversation that
    // has one.
    return conversation.latestMessage ? conversation.latestMessage->timestamp : 0;
}

std::string latestMessageText(const chat::Conversation& conversation)
{
    if (!conversation.latestMessage)
        return "";
    const chat::MessageBody& body = conversation.latestMessage->body;
    switch (body.type) {
    case chat::BodyType::Text:
        // Text previews are converted to system emoji and cut to the cell's preview length. Every
        // other body type shows a fixed localized label instead.
        return convertToSystemEmoticons(body.text, ConversationCell::kPreviewCharacters);
    case chat::BodyType::Image:
        return kitText("message.image1");
    case chat::BodyType::Video:
        return kitText("message.video1");
    case chat::BodyType::Location:
        return kitText("message.location1");
    case chat::BodyType::Voice:
        return kitText("message.voice1");
    case chat::BodyType::File:
        return kitText("message.file1");
    }
    return "";
}

std::string latestMessageTime(const chat::Conversation& conversation)
{
    if (!conversation.latestMessage)
        return "";
    const int64_t stamp = conversation.latestMessage->timestamp;
    // For 1500000000000, at or above the threshold, the stamp is divided by 1000 to give
    // 1500000000 seconds. For 1500000000, below it, the stamp is already taken as seconds.
    const double seconds = stamp >= kFirstMillisecondStamp ? static_cast<double>(stamp) / 1000 : static_cast<double>(stamp);
    return fnd::DateFormatter("yyyy-MM-dd").stringFromDate(fnd::Date(seconds));
}

} // namespace

std::shared_ptr<ConversationListViewController> ConversationListViewController::create()
{
    return std::shared_ptr<ConversationListViewController>(new ConversationListViewController());
}

ConversationListViewController::ConversationListViewController()
{
    // The tab item is set in the constructor so the tab bar shows it before the view ever loads.
    tabBarItem().setTitle("消息");
    tabBarItem().setImage(gfx::imageNamed("项目信息"));
    tabBarItem().setSelectedImage(gfx::imageNamed("笑脸"));
    // The chat's pictures and glyphs are prepared here too, because this tab is made with the tab
    // bar, well before any chat opens.
    ChatViewController::prepareFirstShowing();
    // Made with the tab bar: its first showing finds its picture decoded and
    // the glyphs of its fixed texts drawn in the background.
    gfx::preparePicturesNamed({kSystemRowPicture});
    gfx::prepareGlyphs({{ui::NavigationBar::kTitleFont, {kTitle}},
                        {gfx::Font::system(kSystemTitleSize), {kSystemRowTitle}},
                        {gfx::Font::system(kSystemDetailSize), {kNoSystemMessage}},
                        {gfx::Font::system(kSystemDateSize), {"0123456789."}}},
                       ui::Screen::main().scale(), {});
}

ConversationListViewController::~ConversationListViewController() { stopListening(); }

void ConversationListViewController::viewDidLoad()
{
    RefreshTableScreen::viewDidLoad();
    setupUnreadMessageCount();
    paintNavigationBar(navigationController());
    navigationItem().setTitle(kTitle);
    // number is the page of system messages requested; it starts at the first page.
    number = 1;
    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    // Only users with roleId 2 get the customer-service button.
    if (user && user->roleId == 2) {
        navigationItem().setRightBarButtonItem(
            pictureBarItem("kefu", "kefu", fnd::weakMethod(this, &ConversationListViewController::kefu), {30, 44}));
    }
    tableView().registerClass<ui::TableViewCell>(kSystemRowIdentifier);
    // The 79-point separator inset lines up with the text column, which starts at x=79 in the
    // system row.
    tableView().setSeparatorInset({0, 79, 0, 0});
}

void ConversationListViewController::viewWillAppear(bool animated)
{
    RefreshTableScreen::viewWillAppear(animated);
    if (ui::TabBarController* tabs = tabBarController())
        tabs->tabBar().setHidden(false);
    // The old listener is dropped before a new one is added, so repeated appearances never leave
    // two listeners registered.
    stopListening();
    m_listener = std::make_shared<GroupListListener>(fnd::weakRef(this));
    chat::Client::shared().addListener(m_listener);
    refreshConversations();
    getxitongMessageList();
}

void ConversationListViewController::viewWillDisappear(bool animated)
{
    RefreshTableScreen::viewWillDisappear(animated);
    stopListening();
    // The badge is refreshed on leaving, so messages read in a chat opened from here lower it.
    setupUnreadMessageCount();
}

void ConversationListViewController::stopListening()
{
    if (!m_listener)
        return;
    // The client is given the raw pointer to remove; the shared reference is released only after
    // that.
    chat::Client::shared().removeListener(m_listener.get());
    m_listener.reset();
}

void ConversationListViewController::setupUnreadMessageCount()
{
    const long unread = chat::Client::shared().totalUnreadCount();
    fnd::logf("所有未读消息: %ld", unread);
    ui::TabBarController* tabs = tabBarController();
    if (!tabs || tabs->viewControllers().size() <= kMessagesTab)
        return;
    ui::TabBarItem& item = tabs->viewControllers()[kMessagesTab]->tabBarItem();
    if (unread > 0)
        item.setBadgeValue(fnd::format("%ld", unread));
    else
        item.setBadgeValue(std::nullopt);
}

void ConversationListViewController::refreshConversations()
{
    // The queue is created lazily and is serial, so overlapping refreshes finish in request order
    // and the last one's rows are the last applied.
    if (!refreshQueue)
        refreshQueue = fnd::DispatchQueue::createSerial("conversation list");
    std::weak_ptr<ConversationListViewController> weak = fnd::weakRef(this);
    refreshQueue->async([weak] {
        std::vector<chat::Conversation> conversations = chat::Client::shared().getAllConversations();
        // The sort is stable, so conversations with equal times keep the client's order.
        std::stable_sort(conversations.begin(), conversations.end(),
                         [](const chat::Conversation& a, const chat::Conversation& b) {
                             return latestTime(a) > latestTime(b);
                         });
        std::vector<std::shared_ptr<ConversationModel>> models;
        for (chat::Conversation& conversation : conversations)
            models.push_back(std::make_shared<ConversationModel>(std::move(conversation)));
        // The table reads the rows on the main thread: they change there, with the reload.
        fnd::RunLoop::main().postFromAnyThread([weak, models = std::move(models)]() mutable {
            // If the tab is gone by the time the rows are ready, the result is dropped.
            if (auto self = weak.lock()) {
                self->dataArray = std::move(models);
                self->tableView().reloadData();
            }
        });
    });
}

void ConversationListViewController::getxitongMessageList()
{
    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    // No user gives 0, an investor 1, roleId 2 gives 2, and anyone else 0. Type 0 fetches nothing,
    // and the system row keeps whatever xitongarray already holds.
    const int32_t type = !user ? 0 : user->isInvestor() ? 1 : user->roleId == 2 ? 2 : 0;
    if (type == 0)
        return;
    ZVUser::getmeessageWithType(type, static_cast<int32_t>(number), ScreenRequest(*this)
        .acceptingEveryReply()
        .withoutFailureAlert()
        .onSuccess([this](const fnd::Value& reply) {
            // The list is rebuilt from scratch. A reply whose data.messages is not an array leaves
            // it empty, so the row then shows the no-notice text.
            xitongarray.clear();
            const fnd::Value& messages = fnd::at(reply, "data", "messages");
            if (messages.is_array()) {
                for (const fnd::Value& entry : messages) {
                    auto message = std::make_shared<xiaoxiMd>();
                    message->setValuesForKeysWithDictionary(entry);
                    xitongarray.push_back(message);
                }
            }
            // The system messages' screen shows this page first: its rows'
            // glyphs are drawn in the background before it is opened.
            xiaoxiCell::prepareGlyphs(xitongarray);
            // This ends the header refresh the reply belongs to.
            tableViewDidFinishTriggerHeader(true, true);
        }));
}

void ConversationListViewController::kefu()
{
    fnd::log(fnd::logForm(fnd::UserDefaults::standard().objectForKey("huanxinVO"), fnd::kWholeValue));
    openServiceChat(*this, true, true);
}

long ConversationListViewController::numberOfSectionsInTableView(ui::TableView&) { return 2; }

long ConversationListViewController::numberOfRowsInSection(ui::TableView&, long section)
{
    // Section 0 always has exactly the system row; section 1 has one row per loaded conversation.
    return section == 0 ? 1 : static_cast<long>(dataArray.size());
}

double ConversationListViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kRowHeight;
}

std::shared_ptr<ui::TableViewCell> ConversationListViewController::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    if (indexPath.section == 0) {
        std::shared_ptr<ui::TableViewCell> cell = tableView.dequeueReusableCellWithIdentifier(kSystemRowIdentifier);
        fillSystemRow(*cell);
        return cell;
    }
    auto cell = tableView.dequeueReusableCell<ConversationCell>(ConversationCell::kIdentifier);
    // A row beyond the loaded array is returned unfilled rather than read out of range.
    if (indexPath.row < static_cast<long>(dataArray.size()))
        fillConversationRow(*cell, *dataArray[static_cast<size_t>(indexPath.row)]);
    return cell;
}

void ConversationListViewController::fillSystemRow(ui::TableViewCell& cell)
{
    const double width = tableView().frame().width();
    ui::View& content = *cell.contentView();
    // Reused cells keep their old subviews, so the row is rebuilt on each fill. The subview list
    // is copied first because removing views changes the list being walked.
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>(content.subviews()))
        view->removeFromSuperview();
    auto picture = ui::ImageView::createNamed(kSystemRowPicture, {16, 12, 48, 48});
    picture->setCornerRadius(24);
    picture->setClipsToBounds(true);
    content.addSubview(picture);
    auto title = CustomLabel::create({79, 16, 70, 17});
    title->setTextAlignment(gfx::TextAlignment::Left);
    title->setTextColor(HouseColors::text);
    title->setTextFont(kSystemTitleSize);
    title->setText(kSystemRowTitle);
    content.addSubview(title);
    // Both widths follow the table: the 100-point date label ends 16 points from the right edge,
    // and the detail stops 21 points from that edge.
    auto detail = CustomLabel::create({79, 47, width - 100, 15});
    detail->setTextAlignment(gfx::TextAlignment::Left);
    detail->setTextColor(HouseColors::faintText);
    detail->setTextFont(kSystemDetailSize);
    detail->setNumberOfLines(1);
    detail->setLineBreakMode(gfx::LineBreak::TailTruncation);
    // The detail and the date come from the last entry of xitongarray.
    detail->setText(xitongarray.empty() ? kNoSystemMessage : xitongarray.back()->messageDetail);
    content.addSubview(detail);
    auto date = ui::Label::create({width - 116, 16, 100, 14});
    date->setTextAlignment(gfx::TextAlignment::Right);
    date->setFont(gfx::Font::system(kSystemDateSize));
    date->setTextColor(HouseColors::faintText);
    date->setText(xitongarray.empty() ? "" : xitongarray.back()->dateText());
    content.addSubview(date);
}

void ConversationListViewController::fillConversationRow(ui::TableViewCell& cell, ConversationModel& model)
{
    // When the title equals the stored service id, the model's title and avatar are replaced in
    // place. Later fills then no longer match, and they keep the service's name.
    if (std::optional<ServiceAccount> account = ServiceAccount::stored(); account && model.title == account->serviceId) {
        model.avatarURL = account->avatar;
        model.title = account->name;
    }
    auto& conversationCell = static_cast<ConversationCell&>(cell);
    conversationCell.setModel(model, tableView().frame().width());
    conversationCell.detailLabel().setText(latestMessageText(model.conversation));
    conversationCell.timeLabel().setText(latestMessageTime(model.conversation));
}

void ConversationListViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0) {
        // The pushed screen's back button shows no title.
        navigationItem().setBackBarButtonItem(ui::BarButtonItem::create(""));
        // Hiding the bottom bar is switched on only around the push, so the pushed screen hides
        // the tab bar while this tab keeps it.
        setHidesBottomBarWhenPushed(true);
        if (ui::NavigationController* navigation = navigationController())
            navigation->push(MessageVC::create(), true);
        setHidesBottomBarWhenPushed(false);
        return;
    }
    if (indexPath.row >= static_cast<long>(dataArray.size()))
        return;
    const ConversationModel& model = *dataArray[static_cast<size_t>(indexPath.row)];
    auto chat = ChatViewController::create(model.conversation.conversationId, model.conversation.type);
    // A conversation with an empty id produces no controller, so nothing is pushed.
    if (!chat)
        return;
    chat->setTitle(model.title);
    setHidesBottomBarWhenPushed(true);
    if (ui::NavigationController* navigation = navigationController())
        navigation->push(chat, true);
    setHidesBottomBarWhenPushed(false);
    tableView.reloadData();
}

bool ConversationListViewController::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    // Only conversation rows can be swiped; the system row cannot.
    return indexPath.section == 1;
}

void ConversationListViewController::commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle,
                                                        const ui::IndexPath& indexPath)
{
    if (indexPath.section != 1 || indexPath.row >= static_cast<long>(dataArray.size()))
        return;
    const std::string id = dataArray[static_cast<size_t>(indexPath.row)]->conversation.conversationId;
    // The conversation is deleted in the client, then removed from dataArray before the table row
    // goes, so the row count the table reads afterwards already reflects the deletion.
    chat::Client::shared().deleteConversation(id, true);
    dataArray.erase(dataArray.begin() + indexPath.row);
    tableView.deleteRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Fade);
}
