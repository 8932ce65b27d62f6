#include <string>
#include <utility>
#include <gtest/gtest.h>

#include "Foundation/Value.h"
#include "Profile/FavoriteForm.h"

namespace {

constexpr const char* kDictionary = R"({"retCode":1,"data":{"dicts":[
    {"id":"1","name":"人工智能","val":"3","type":1},
    {"id":"2","name":"企业服务","val":"7","type":1},
    {"id":"3","name":"停用领域","val":"0","type":1},
    {"id":"4","name":"北京","val":"110100","type":2},
    {"id":"5","name":"A轮","val":"303","type":3},
    {"id":"6","name":"未知","val":"9","type":4},
    {"id":"7","name":"坏值","val":"abc","type":1}]}})";

constexpr const char* kStored = R"({"retCode":1,"data":{"id":"fav1",
    "fieldDicts":[{"id":"1","name":"人工智能","val":"3","type":1},{"id":"9","name":"已下线","val":"99","type":1}],
    "raundDicts":[{"id":"5","name":"A轮","val":"303","type":3}],
    "cityDicts":[],
    "field":"人工智能,已下线","raund":"A轮","city":"","remark":"偏好稳定收入",
    "minAmount":500,"maxAmount":"10000"}})";

fnd::Value parsed(const char* text)
{
    return *fnd::parseJSON(text);
}

FavoriteForm loadedForm()
{
    FavoriteForm form;
    EXPECT_TRUE(form.takeDictionaryReply(parsed(kDictionary)));
    EXPECT_TRUE(form.takeFavoriteReply(parsed(kStored)));
    return form;
}

} // namespace

// Anything but a record under "data" means no preference: the form stays
// blank. Only the empty text, null or no "data" say so in so many words; a
// reply of another shape tells nothing of what the server keeps.
TEST(FavoriteForm, DataThatIsNoRecordReadsAsNoPreference)
{
    const std::pair<const char*, bool> cases[] = {
        {R"({"retCode":1,"data":""})", true},     {R"({"retCode":1,"data":null})", true},
        {R"({"retCode":1})", true},               {R"({"retCode":1,"data":[1,2]})", false},
        {R"({"retCode":1,"data":"有"})", false},  {R"({"retCode":1,"data":0})", false},
        {R"("not an object")", false},
    };
    for (const auto& [reply, tellsWhatIsKept] : cases) {
        SCOPED_TRACE(reply);
        FavoriteForm form;
        EXPECT_EQ(form.takeFavoriteReply(parsed(reply)), tellsWhatIsKept);
        const FavoriteForm::SaveEntries entries = form.saveEntries();
        for (const std::string* entry : {&entries.id, &entries.fieldId, &entries.field, &entries.raundId, &entries.raund,
                                         &entries.cityId, &entries.city, &entries.minAmount, &entries.maxAmount,
                                         &entries.remark})
            EXPECT_EQ(*entry, "");
    }
}

TEST(FavoriteForm, LoadedPreferenceIsSavedBackAsItCame)
{
    const FavoriteForm::SaveEntries entries = loadedForm().saveEntries();
    EXPECT_EQ(entries.id, "fav1");
    EXPECT_EQ(entries.fieldId, "3,99");
    EXPECT_EQ(entries.field, "人工智能,已下线");
    EXPECT_EQ(entries.raundId, "303");
    EXPECT_EQ(entries.raund, "A轮");
    EXPECT_EQ(entries.cityId, "");
    EXPECT_EQ(entries.minAmount, "500") << "a number shows in decimal";
    EXPECT_EQ(entries.maxAmount, "10000");
    EXPECT_EQ(entries.remark, "偏好稳定收入");
}

TEST(FavoriteForm, DictionaryKeepsPositiveValuesByType)
{
    FavoriteForm form;
    EXPECT_TRUE(form.takeDictionaryReply(parsed(kDictionary)));
    ASSERT_EQ(form.chips(FavoriteForm::Field).size(), 2u);
    EXPECT_EQ(form.chips(FavoriteForm::Field)[0].name, "人工智能");
    EXPECT_EQ(form.chips(FavoriteForm::Field)[1].name, "企业服务");
    ASSERT_EQ(form.chips(FavoriteForm::Region).size(), 1u);
    ASSERT_EQ(form.chips(FavoriteForm::Round).size(), 1u);
}

// A reply without the list of items (a refusal, an error page, "dicts" of
// another kind) tells the form nothing: the chips it had stay, and the form
// knows it has yet to read the dictionary.
TEST(FavoriteForm, DictionaryReplyWithoutItemsIsNotTaken)
{
    for (const char* reply : {R"({"retCode":0,"msg":"系统繁忙"})", R"({"retCode":1,"data":{"dicts":{}}})",
                              R"({"retCode":1,"data":[]})", R"("维护中")"}) {
        SCOPED_TRACE(reply);
        FavoriteForm form;
        EXPECT_TRUE(form.takeDictionaryReply(parsed(kDictionary)));
        EXPECT_FALSE(form.takeDictionaryReply(parsed(reply)));
        EXPECT_EQ(form.chips(FavoriteForm::Field).size(), 2u);
    }
}

// What was typed before the preference arrived stays; loaded values fill
// only what the user has not touched. The order of the two loads does not matter.
TEST(FavoriteForm, TypedValuesOutliveALateLoadInEitherOrder)
{
    for (bool dictionaryFirst : {true, false}) {
        SCOPED_TRACE(dictionaryFirst ? "dictionary first" : "preference first");
        FavoriteForm form;
        form.typeRemark("先写的备注");
        form.typeMaxAmount("");
        if (dictionaryFirst) {
            EXPECT_TRUE(form.takeDictionaryReply(parsed(kDictionary)));
        }
        EXPECT_TRUE(form.takeFavoriteReply(parsed(kStored)));
        if (!dictionaryFirst) {
            EXPECT_TRUE(form.takeDictionaryReply(parsed(kDictionary)));
        }
        EXPECT_EQ(form.remark(), "先写的备注");
        EXPECT_EQ(form.maxAmount(), "") << "emptied by the user, not refilled";
        EXPECT_EQ(form.minAmount(), "500");
        EXPECT_TRUE(form.isChipChosen(FavoriteForm::Field, 0)) << "loaded items light their chips by name";
        EXPECT_FALSE(form.isChipChosen(FavoriteForm::Field, 1));
    }
}

// Chips chosen in order are saved in that order, ids and names alike, behind
// what was loaded; a loaded item without a chip stays chosen.
TEST(FavoriteForm, ConfirmedChoiceIsSavedInTheOrderChosen)
{
    FavoriteForm form = loadedForm();
    form.openPanel(FavoriteForm::Field);
    form.toggleChip(FavoriteForm::Field, 1); // 企业服务
    form.toggleChip(FavoriteForm::Field, 0); // 人工智能 off
    form.toggleChip(FavoriteForm::Field, 0); // and on again, now last
    form.confirmPanel();
    const FavoriteForm::SaveEntries entries = form.saveEntries();
    EXPECT_EQ(entries.fieldId, "99,7,3");
    EXPECT_EQ(entries.field, "已下线,企业服务,人工智能");
}

TEST(FavoriteForm, CancelPutsTheChoiceBackAsItWasAtOpening)
{
    FavoriteForm form = loadedForm();
    form.openPanel(FavoriteForm::Region);
    form.toggleChip(FavoriteForm::Region, 0);
    form.cancelPanel();
    EXPECT_TRUE(form.chosen(FavoriteForm::Region).empty());
    EXPECT_EQ(form.saveEntries().city, "");

    form.openPanel(FavoriteForm::Region);
    form.toggleChip(FavoriteForm::Region, 0);
    form.confirmPanel();
    form.openPanel(FavoriteForm::Region);
    form.toggleChip(FavoriteForm::Region, 0);
    form.cancelPanel();
    EXPECT_EQ(form.saveEntries().cityId, "110100") << "reopening starts from the confirmed choice";
    EXPECT_EQ(form.saveEntries().city, "北京");
}

TEST(FavoriteForm, ConfirmingNothingLeavesTheRowEmpty)
{
    FavoriteForm form = loadedForm();
    form.openPanel(FavoriteForm::Round);
    form.toggleChip(FavoriteForm::Round, 0); // A轮 off
    form.confirmPanel();
    EXPECT_EQ(form.saveEntries().raund, "");
    EXPECT_EQ(form.saveEntries().raundId, "");
}
