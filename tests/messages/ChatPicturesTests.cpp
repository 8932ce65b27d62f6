/*
 * Checks that the service chat shows each bubble's picture at the bubble's own pixel size, and
 * that a picture whose fetch fails shows the download-failure image. The fixture signs in, stores
 * the service account and opens the service chat from a plain screen. collectPictures walks the
 * window's view tree to find the bubble pictures. The test queues the fetcher's answers and all
 * three picture messages before opening the chat. It then compares each picture's pixels with its
 * bounds times the screen scale, and counts the fetches of each address.
 */
#include <algorithm>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Chat/Client.h"
#include "Graphics/Image.h"
#include "Messages/openServiceChat.h"
#include "MessagesScreenTest.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "support/ScriptedFetcher.h"

namespace {

// The fetcher answers this address with a real JPEG, so decoding it gives kWideSize pixels; the
// test expects exactly one request for it.
constexpr const char* kWide = "http://127.0.0.1:9/chat/wide.jpg";
// Answered with status 404, so this bubble must end up with the failure image.
constexpr const char* kGone = "http://127.0.0.1:9/chat/gone.jpg";
// Also sent as the message's declared width and height, so the declared size and the encoded size
// agree.
const gfx::Size kWideSize{4000, 600};

// The pictures of the chat's bubbles on screen, top to bottom (the avatars,
// filled too, sit in their buttons).
void collectPictures(ui::View& view, std::vector<ui::ImageView*>& found)
{
    // A hidden view is skipped together with all its subviews.
    if (view.isHidden())
        return;
    auto* picture = dynamic_cast<ui::ImageView*>(&view);
    // Only aspect-fill image views count, and one whose direct superview is a Button is left out
    // as an avatar.
    if (picture && picture->contentMode() == gfx::ContentMode::ScaleAspectFill
        && !dynamic_cast<ui::Button*>(view.superview()))
        found.push_back(picture);
    // Depth first, parent before children, so the list follows the order of the view tree.
    for (const auto& subview : view.subviews())
        collectPictures(*subview, found);
}

class ChatPicturesTest : public MessagesScreenTest {
public:
    void openChat()
    {
        signIn(user(1));
        storeServiceAccount();
        opener = ui::ViewController::create();
        // A false return stops the test here; openServiceChat opens on the navigation that show()
        // put the opener in.
        ASSERT_TRUE(openServiceChat(*show(opener).topViewController(), false, true));
        driver().advance(1);
    }
    std::vector<ui::ImageView*> pictures()
    {
        std::vector<ui::ImageView*> found;
        // With no window the list stays empty.
        if (ui::Window* window = driver().window())
            collectPictures(*window, found);
        return found;
    }

    std::shared_ptr<ui::ViewController> opener;
};

} // namespace

// The user's own picture (from the file kept for sending) and the service's
// (fetched) show at the pixels of their bubbles, however large they are;
// a picture that cannot be fetched shows the download-failure picture.
TEST_F(ChatPicturesTest, PicturesShowAtTheSizeOfTheirBubblesAndAFailedOneSaysSo)
{
    host.fetcher().onBody(kWide, gfx::Image::solid(kWideSize, 0xff3366cc)->encodeJPEG(0.8));
    host.fetcher().on(kGone, net::HttpResult::fromStatus(404, ""));
    chat::Client& client = chat::Client::shared();
    // imageBody gives an optional body for a 3000 by 1000 picture; the test stops if it is empty.
    std::optional<chat::MessageBody> own = client.imageBody(*gfx::Image::solid({3000, 1000}, 0xffcc3333));
    ASSERT_TRUE(own);
    client.sendMessage(client.makeMessage(kService, chat::ConversationType::Chat, *own), {});
    hub->sendAs(kService, kAccount, {{"type", 2}, {"url", kWide}, {"width", kWideSize.width}, {"height", kWideSize.height}});
    hub->sendAs(kService, kAccount, {{"type", 2}, {"url", kGone}, {"width", 300}, {"height", 300}});
    // Drained so that all three messages are stored before the chat opens and loads them.
    driver().drain();

    openChat();
    driver().advance(1);
    std::vector<ui::ImageView*> shown = pictures();
    // Three pictures are expected: the user's own, the wide one and the failed one.
    ASSERT_EQ(shown.size(), 3u);
    const double scale = ui::Screen::main().scale();
    int failed = 0;
    for (const ui::ImageView* view : shown) {
        ASSERT_TRUE(view->image());
        if (view->image() == gfx::imageNamed("imageDownloadFail")) {
            ++failed;
            continue;
        }
        // Example: a bubble 200 by 30 points at scale 2 needs 400 by 60 pixels. A 400 by 60 image
        // passes all three checks, while 800 by 120 fails the last one because neither side
        // matches.
        const double width = view->bounds().width() * scale;
        const double height = view->bounds().height() * scale;
        EXPECT_GE(view->image()->pixelWidth(), width);
        EXPECT_GE(view->image()->pixelHeight(), height);
        EXPECT_TRUE(view->image()->pixelWidth() == width || view->image()->pixelHeight() == height)
            << "more pixels than the bubble shows: " << view->image()->pixelWidth() << "x"
            << view->image()->pixelHeight();
    }
    EXPECT_EQ(failed, 1);
    const std::vector<std::string>& fetched = host.fetcher().requests();
    // Each address is fetched exactly once, however many times the bubbles are laid out.
    EXPECT_EQ(std::count(fetched.begin(), fetched.end(), kWide), 1);
    EXPECT_EQ(std::count(fetched.begin(), fetched.end(), kGone), 1);
}
