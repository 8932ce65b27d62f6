#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "Foundation/RunLoop.h"
#include "UI/AlertController.h"
#include "UI/Button.h"
#include "UI/RefreshHeader.h"
#include "UI/TableView.h"
#include "UI/TextField.h"
#include "UI/UserInput.h"
#include "UI/ViewController.h"
#include "support/TestHost.h"

namespace {

// A screen whose button, refresh, return key and alert handler each record
// whether they ran as the person's input; the button also starts a timer
// and shows an alert.
class RecordingScreen : public ui::ViewController, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<RecordingScreen> create() { return std::shared_ptr<RecordingScreen>(new RecordingScreen()); }

    void viewDidLoad() override
    {
        auto button = ui::Button::create(ui::ButtonType::Custom, {20, 80, 120, 44});
        button->setTitle("提交");
        button->addAction([this](ui::Button&) {
            record("button");
            fnd::RunLoop::main().after(0.5, [this] { record("timer after the tap"); });
            auto alert = ui::AlertController::create("提示", "确认");
            alert->addAction({"确认", ui::AlertActionStyle::Default, [this](const ui::AlertAction&) { record("alert"); }});
            present(alert, true);
        });
        view()->addSubview(button);

        table = ui::TableView::create({0, 140, 375, 300});
        table->setRefreshHeader(ui::RefreshHeader::create([this] { record("pull"); }));
        view()->addSubview(table);

        field = ui::TextField::create({20, 460, 200, 40});
        field->setDelegate(std::static_pointer_cast<RecordingScreen>(shared_from_this()));
        view()->addSubview(field);
    }

    bool textFieldShouldReturn(ui::TextField&) override
    {
        record("return key");
        return true;
    }

    void record(const std::string& what) { runs.push_back(what + (ui::UserInput::isBeingHandled() ? ": person" : ": own")); }

    std::vector<std::string> runs;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<ui::TextField> field;

private:
    RecordingScreen() = default;
};

} // namespace

// What a tap, a pull, a key and an alert button set off runs as the person's
// input, however long the alert takes to close; a timer the tap started, and
// anything outside an input, runs on the application's own account.
TEST(UserInput, WhatATapAPullAKeyOrAnAlertButtonSetsOffIsThePersons)
{
    TestHost host;
    auto screen = RecordingScreen::create();
    host.show(screen);
    host::Driver& driver = host.driver();
    EXPECT_FALSE(ui::UserInput::isBeingHandled());
    screen->record("launch");

    ASSERT_TRUE(driver.tap("提交"));
    driver.advance(1);
    ASSERT_TRUE(driver.pressAlertButton("确认"));
    driver.advance(1);
    ASSERT_TRUE(driver.pullDown(*screen->table));
    ASSERT_TRUE(driver.pressReturn(*screen->field));
    screen->table->refreshHeader()->endRefreshing();
    screen->table->refreshHeader()->beginRefreshing();

    EXPECT_EQ(screen->runs, (std::vector<std::string> {"launch: own", "button: person", "timer after the tap: own",
                                                       "alert: person", "pull: person", "return key: person",
                                                       "pull: own"}));
    EXPECT_FALSE(ui::UserInput::isBeingHandled());
}

// A task carried on from an input runs as it; outside an input it is the
// same task, and an empty one stays empty.
TEST(UserInput, ContinuingCarriesTheInputIntoALaterTask)
{
    std::vector<bool> handled;
    std::function<void()> carried;
    {
        ui::UserInput::Scope input;
        carried = ui::UserInput::continuing([&] { handled.push_back(ui::UserInput::isBeingHandled()); });
        EXPECT_FALSE(ui::UserInput::continuing({}));
    }
    std::function<void()> plain = ui::UserInput::continuing([&] { handled.push_back(ui::UserInput::isBeingHandled()); });
    carried();
    plain();
    EXPECT_EQ(handled, (std::vector<bool> {true, false}));
    EXPECT_FALSE(ui::UserInput::isBeingHandled());
}
