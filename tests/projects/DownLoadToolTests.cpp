#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include "Core/CustomButton.h"
#include "Foundation/Log.h"
#include "Foundation/Paths.h"
#include "Foundation/UserDefaults.h"
#include "Projects/BusinessPlanFiles.h"
#include "Projects/DownLoadTool.h"
#include "Projects/projectFileVC.h"
#include "Foundation/RunLoop.h"
#include "UI/ProgressView.h"
#include "UI/WebView.h"
#include "platform/HttpTestServer.h"
#include "platform/NestedPages.h"
#include "support/FifoRelease.h"
#include "support/ScreenTest.h"

namespace {

using Names = std::vector<std::string>;

// Stands in for the HTTP client's download: each call is kept until the test
// reports progress and ends it; success writes the file in place, as the
// client renames its finished temporary file there.
class ScriptedDownloads {
public:
    struct Call {
        std::string url;
        std::string destination;
        net::HttpClient::Progress progress;
        net::HttpClient::Completion completion;
    };

    DownLoadTool::Transfer transfer()
    {
        return [this](const std::string& url, const std::string& destination, net::HttpClient::Progress progress,
                      net::HttpClient::Completion completion) {
            calls.push_back({url, destination, std::move(progress), std::move(completion)});
        };
    }
    void succeed(size_t index, const std::string& body)
    {
        std::ofstream(calls[index].destination) << body;
        calls[index].completion(net::HttpResult::fromStatus(200, ""));
    }
    void fail(size_t index) { calls[index].completion(net::HttpResult::noReply("connection refused")); }

    std::vector<Call> calls;
};

class DownLoadToolTest : public ScreenTest {
public:
    void SetUp() override
    {
        DownLoadTool::sharedownloadtask().setTransfer(downloads.transfer());
        personLog investor = user(1);
        investor.uid = "7";
        signIn(investor);
    }
    static bool exists(const std::string& name)
    {
        return std::filesystem::exists(fnd::Paths::documents() + "/" + name);
    }

    ScriptedDownloads downloads;
};

// The downloader as the application has it, over the HTTP client.
class DownLoadOverHttpTest : public ScreenTest {};

} // namespace

// "%@%@.%@": uid, project name and the address's last "." part (the whole
// address without a dot), made a plain name that stays in the documents folder.
TEST_F(DownLoadToolTest, LocalFileNames)
{
    struct Case {
        const char* name;
        std::string uid, project, url;
        std::optional<std::string> file;
    };
    const Case cases[] = {
        {"the rule's example", "7", "Alpha", "http://plans.test/a.pdf", "7Alpha.pdf"},
        {"Chinese name", "u1001", "云栖智算", "http://plans.test/p101.html", "u1001云栖智算.html"},
        {"no dot: the whole address", "7", "A", "plan", "7A.plan"},
        {"slashes after the last dot", "7", "A", "http://127.0.0.1:8080/x", "7A.1:8080_x"},
        {"a slash in the name", "7", "A/B", "http://p.test/a.pdf", "7A_B.pdf"},
        {"a backslash in the name", "7", "A\\B", "http://p.test/a.pdf", "7A_B.pdf"},
        {"leading dots go", "", "..", "http://p.test/a.pdf", "pdf"},
        {"a climbing name", "", "../../etc", "x.passwd", "_.._etc.passwd"},
        {"nothing left", "", "", ".", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(businessPlanFiles::localName(c.uid, c.project, c.url), c.file);
    }
}

// The list under "%@BP" keeps names in the order downloads ended, once each,
// and skips what is not a name; no list means nothing downloaded.
TEST_F(DownLoadToolTest, TheDownloadedPlansList)
{
    EXPECT_FALSE(businessPlanFiles::isDownloaded("7", "Alpha"));
    businessPlanFiles::recordDownloaded("7", "Alpha");
    businessPlanFiles::recordDownloaded("7", "云栖智算");
    businessPlanFiles::recordDownloaded("7", "Alpha");
    EXPECT_EQ(fnd::UserDefaults::standard().objectForKey("7BP"), (fnd::Value {"Alpha", "云栖智算"}));
    EXPECT_TRUE(businessPlanFiles::isDownloaded("7", "云栖智算"));
    EXPECT_FALSE(businessPlanFiles::isDownloaded("8", "Alpha"));

    fnd::UserDefaults::standard().setObject(fnd::Value {1, "Beta", nullptr}, "9BP");
    EXPECT_EQ(businessPlanFiles::downloadedPlans("9"), Names {"Beta"});
    fnd::UserDefaults::standard().setObject("not a list", "10BP");
    businessPlanFiles::recordDownloaded("10", "Gamma");
    EXPECT_EQ(businessPlanFiles::downloadedPlans("10"), Names {"Gamma"});
}

// Progress is reported only while the length is known, between 0 and 1; the
// completion says whether the file lies in place.
TEST_F(DownLoadToolTest, ProgressAndOutcome)
{
    std::vector<double> reported;
    std::vector<bool> outcomes;
    DownLoadTool::sharedownloadtask().downloadBeginWithUrl(
        "http://plans.test/a.pdf", "7Alpha.pdf", [&](double fraction) { reported.push_back(fraction); },
        [&](bool downloaded) { outcomes.push_back(downloaded); });
    ASSERT_EQ(downloads.calls.size(), 1u);
    EXPECT_EQ(downloads.calls[0].url, "http://plans.test/a.pdf");
    EXPECT_EQ(downloads.calls[0].destination, fnd::Paths::documents() + "/7Alpha.pdf");
    for (auto [received, expected] : std::vector<std::pair<int64_t, int64_t>> {{10, 0}, {0, 100}, {50, 100}, {150, 100},
                                                                             {-5, 100}, {5, -1}})
        downloads.calls[0].progress(received, expected);
    EXPECT_EQ(reported, (std::vector<double> {0, 0.5, 1, 0}));
    downloads.succeed(0, "plan");
    EXPECT_EQ(outcomes, std::vector<bool> {true});

    DownLoadTool::sharedownloadtask().downloadBeginWithUrl("http://plans.test/b.pdf", "7Beta.pdf", nullptr,
                                                           [&](bool downloaded) { outcomes.push_back(downloaded); });
    downloads.fail(1);
    EXPECT_EQ(outcomes, (std::vector<bool> {true, false}));
}

// A name that would leave the documents folder fetches nothing and fails,
// after the call.
TEST_F(DownLoadToolTest, ANameOutsideTheDocumentsFolderFetchesNothing)
{
    for (const char* name : {"", "../x.pdf", ".hidden", "a/b.pdf", "a\\b.pdf"}) {
        SCOPED_TRACE(name);
        std::vector<bool> outcomes;
        DownLoadTool::sharedownloadtask().downloadBeginWithUrl("http://plans.test/a.pdf", name, nullptr,
                                                               [&](bool downloaded) { outcomes.push_back(downloaded); });
        EXPECT_TRUE(outcomes.empty());
        driver().drain();
        EXPECT_EQ(outcomes, std::vector<bool> {false});
    }
    EXPECT_TRUE(downloads.calls.empty());
}

// The plan file screen: not downloaded, it downloads with its bar moving; a
// failure is not recorded and says so; a success records the plan and turns
// the button into "打开", which shows the local copy.
TEST_F(DownLoadToolTest, ThePlanFileScreenDownloadsThenOpens)
{
    auto screen = projectFileVC::create();
    screen->setBpUrl("http://plans.test/p1.html");
    screen->setProjectName("云栖智算");
    show(screen);
    driver().advance(1);
    EXPECT_EQ(screen->projectBp().currentTitle(), "下载后打开");
    ASSERT_NE(screen->progressView(), nullptr);

    ASSERT_TRUE(driver().tapNamed("projectBp"));
    ASSERT_EQ(downloads.calls.size(), 1u);
    EXPECT_EQ(downloads.calls[0].destination, fnd::Paths::documents() + "/7云栖智算.html");
    downloads.calls[0].progress(30, 100);
    EXPECT_DOUBLE_EQ(screen->progressView()->progress(), 0.3);
    downloads.fail(0);
    EXPECT_TRUE(driver().viewWithText("下载失败"));
    EXPECT_FALSE(screen->downloadX());
    EXPECT_FALSE(businessPlanFiles::isDownloaded("7", "云栖智算"));
    EXPECT_FALSE(exists("7云栖智算.html"));
    EXPECT_EQ(screen->projectBp().currentTitle(), "下载后打开");

    ASSERT_TRUE(driver().tapNamed("projectBp"));
    ASSERT_EQ(downloads.calls.size(), 2u);
    downloads.succeed(1, "<h1>云栖智算 商业计划书</h1>");
    EXPECT_TRUE(screen->downloadX());
    EXPECT_EQ(screen->projectBp().currentTitle(), "打开");
    EXPECT_EQ(screen->progressView(), nullptr);
    EXPECT_EQ(businessPlanFiles::downloadedPlans("7"), Names {"云栖智算"});
    EXPECT_EQ(screen->webview(), nullptr) << "the next tap opens it";

    ASSERT_TRUE(driver().tapNamed("projectBp"));
    driver().advance(1);
    ASSERT_NE(screen->webview(), nullptr);
    EXPECT_EQ(screen->webview()->pageText(), "云栖智算 商业计划书");
    EXPECT_EQ(downloads.calls.size(), 2u);
}

// A later visit starts as downloaded when the list holds the project's name.
TEST_F(DownLoadToolTest, ALaterVisitStartsDownloaded)
{
    businessPlanFiles::recordDownloaded("7", "云栖智算");
    auto screen = projectFileVC::create();
    screen->setProjectName("云栖智算");
    show(screen);
    EXPECT_TRUE(screen->downloadX());
    EXPECT_EQ(screen->projectBp().currentTitle(), "打开");
    EXPECT_EQ(screen->progressView(), nullptr);
}

// A downloaded plan of tens of thousands of nested tags, or of any of the
// hostile shapes, opens, showing its innermost words (they ended the
// application or parsed for minutes).
TEST_F(DownLoadToolTest, APlanOfDeeplyNestedOrHostileTagsOpens)
{
    std::vector<NestedPage> plans = {nestedPages().front()};
    for (NestedPage& plan : hostilePages())
        plans.push_back(std::move(plan));
    businessPlanFiles::recordDownloaded("7", "云栖智算");
    for (const NestedPage& plan : plans) {
        SCOPED_TRACE(plan.name);
        std::ofstream(fnd::Paths::documents() + "/7云栖智算.html", std::ios::trunc) << "<h1>商业计划书</h1>" + plan.html;
        auto screen = projectFileVC::create();
        screen->setBpUrl("http://plans.test/p1.html");
        screen->setProjectName("云栖智算");
        show(screen);

        ASSERT_TRUE(driver().tapNamed("projectBp"));
        driver().advance(1);
        ASSERT_NE(screen->webview(), nullptr);
        EXPECT_TRUE(screen->webview()->pageText().starts_with("商业计划书\n"));
        EXPECT_TRUE(screen->webview()->pageText().ends_with(kDeepestWords));
        EXPECT_TRUE(driver().viewWithText("商业计划书"));
    }
}

// A local copy that is no longer a file (here a FIFO, which has no end until
// someone writes) opens an empty page at once, with a log line.
TEST_F(DownLoadToolTest, ALocalCopyThatIsNoFileOpensAnEmptyPageWithoutWaiting)
{
    businessPlanFiles::recordDownloaded("7", "云栖智算");
    const std::string path = fnd::Paths::documents() + "/7云栖智算.html";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    auto screen = projectFileVC::create();
    screen->setBpUrl("http://plans.test/p1.html");
    screen->setProjectName("云栖智算");
    show(screen);
    std::vector<std::string> lines;
    fnd::LogCapture capture([&lines](const std::string& line) { lines.push_back(line); });

    {
        FifoRelease release(path);
        ASSERT_TRUE(driver().tapNamed("projectBp"));
        EXPECT_FALSE(release.released()) << "opening the plan waited on the FIFO";
    }
    driver().advance(1);
    ASSERT_NE(screen->webview(), nullptr);
    EXPECT_EQ(screen->webview()->pageText(), "");
    EXPECT_EQ(lines, std::vector<std::string> {"plan file: cannot read " + path + ": not a regular file"});
}

// Over HTTP, a plan larger than the plan screen can ever open (its length
// stated or not) is not downloaded: the download fails and leaves no file,
// while one of the largest size it opens is kept.
TEST_F(DownLoadOverHttpTest, APlanLargerThanCanBeOpenedIsNotDownloaded)
{
    HttpTestServer server;
    // The application's client keeps no connection the server would wait on as it stops.
    server.server().set_keep_alive_max_count(1);
    server.server().Get(R"(/(stated|chunked)/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        streamReply(response, std::stoull(request.matches[2]), "", "", request.matches[1] == "stated");
    });
    ASSERT_TRUE(server.start());
    struct Case { const char* name; std::string path; bool downloaded; };
    const Case cases[] = {
        {"its length stated", "/stated/" + std::to_string(DownLoadTool::kMaximumFileBytes + 1), false},
        {"no length stated", "/chunked/" + std::to_string(DownLoadTool::kMaximumFileBytes + 1), false},
        {"the largest that opens", "/stated/" + std::to_string(DownLoadTool::kMaximumFileBytes), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("7") + (c.downloaded ? "Opens" : "Huge") + ".pdf";
        std::vector<bool> outcomes;
        DownLoadTool::sharedownloadtask().downloadBeginWithUrl(server.url(c.path), name, nullptr,
                                                               [&](bool downloaded) { outcomes.push_back(downloaded); });
        fnd::RunLoop::main().runUntil([&outcomes] { return !outcomes.empty(); }, 60);
        EXPECT_EQ(outcomes, std::vector<bool>{c.downloaded});
        EXPECT_EQ(std::filesystem::exists(DownLoadTool::destinationPath(name)), c.downloaded);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fnd::Paths::documents()), {}), 1)
        << "a partial file was left in the documents folder";
}
