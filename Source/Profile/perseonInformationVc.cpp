/*
 * Drives the profile screen: a table whose rows all come from a ProfileDraft built in viewDidLoad
 * from the stored user and the role flag num, so every data-source and delegate call reads m_draft
 * rather than the stored user. Row taps go to the text editor, the city picker or the photo tool,
 * and their callbacks write into m_draft and reload the table. Saving copies the typed e-mail into
 * the draft, sends its update entries behind the m_saving gate and writes back only the fields the
 * reply confirms. A picked portrait is shown at once and uploaded, and it is put back only if the
 * server returned no address and no newer upload has started.
 */
#include "Profile/perseonInformationVc.h"

#include "Core/BackNavigation.h"
#include "Core/CityPicker.h"
#include "Core/HouseLook.h"
#include "Core/PhotoTool.h"
#include "Core/ScreenRequest.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Foundation/Log.h"
#include "Foundation/Memory.h"
#include "Graphics/GlyphPreparation.h"
#include "Profile/ProfileNavigation.h"
#include "Profile/StoredUserWriter.h"
#include "Profile/perInfoChange.h"
#include "UI/BarButtonItem.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Keyboard.h"
#include "UI/Label.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/TapGestureRecognizer.h"
#include "UI/UserInput.h"

namespace {

// Cells are emptied on every dequeue, so this one identifier serves every row.
constexpr const char* kCellIdentifier = "zorvprojectcell";
constexpr double kPortraitRowHeight = 72;
constexpr double kRowHeight = 44;
// Side in points of the square picture sent as the portrait.
constexpr double kSentPortraitSide = 500;
constexpr double kTitleTextSize = 16;
constexpr double kValueTextSize = 14;
// Both titles are also handed to prepareGlyphs, so their glyphs are ready before the first
// showing.
constexpr const char* kTitle = "个人资料";
constexpr const char* kSaveTitle = "保存";

// Builds a label in the house text colour; the title and value columns both use it and differ only
// in frame and font size.
std::shared_ptr<ui::Label> rowLabel(const gfx::Rect& frame, double fontSize, const std::string& text)
{
    auto label = ui::Label::create(frame);
    label->setFont(gfx::Font::system(fontSize));
    label->setTextColor(HouseColors::text);
    label->setText(text);
    return label;
}

} // namespace

std::shared_ptr<perseonInformationVc> perseonInformationVc::create()
{
    return std::shared_ptr<perseonInformationVc>(new perseonInformationVc());
}

void perseonInformationVc::prepareGlyphs()
{
    // With no signed-in user there are no texts to prepare.
    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    if (!user)
        return;
    std::vector<std::string> titles;
    std::vector<std::string> values;
    // The draft is built for both roles, because num has not been set yet. The titles and values
    // of both layouts go into the glyph lists.
    for (bool projectSide : {false, true}) {
        const ProfileDraft draft(*user, projectSide);
        for (ProfileRow row : draft.rows()) {
            titles.emplace_back(ProfileDraft::title(row));
            values.push_back(draft.valueText(row));
        }
    }
    // There are three font groups: the bar title with its two texts, the row titles at 16 and the
    // row values at 14.
    gfx::prepareGlyphs({{ui::NavigationBar::kTitleFont, {kTitle, kSaveTitle}},
                        {gfx::Font::system(kTitleTextSize), std::move(titles)},
                        {gfx::Font::system(kValueTextSize), std::move(values)}},
                       ui::Screen::main().scale(), {});
}

void perseonInformationVc::viewDidLoad()
{
    fnd::NotificationCenter& center = fnd::NotificationCenter::defaultCenter();
    m_keyboardShows = center.addObserver(ui::kKeyboardWillShowNotification, nullptr,
                                         fnd::weakMethod(this, &perseonInformationVc::keybordwillshow));
    m_keyboardHides = center.addObserver(ui::kKeyboardWillHideNotification, nullptr,
                                         fnd::weakMethod(this, &perseonInformationVc::keybordwillhide));

    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    // num 2 selects the project side. With no stored user, an empty personLog still gives the
    // draft its row layout, so the table can be drawn.
    m_draft = user ? ProfileDraft(*user, num == 2) : ProfileDraft(personLog(), num == 2);
    // imagehead is read only here, so setImagehead takes effect only if it is called before the
    // view loads.
    m_draft.portrait = imagehead;

    // Below the bar, whether or not the stack's bar is translucent.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    setTitle(kTitle);
    setNaviBackItem(*this, fnd::weakMethod(this, &perseonInformationVc::back));
    // An empty back title for screens pushed on top of this one, such as the editor.
    navigationItem().setBackBarButtonItem(ui::BarButtonItem::create(""));
    // personkeep and keep2 both call save, so the choice made by num changes nothing about what is
    // sent.
    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::create(kSaveTitle, [weak = fnd::weakRef(this)](ui::BarButtonItem&) {
            if (auto self = weak.lock())
                self->num == 2 ? self->keep2() : self->personkeep();
        }));
    view()->setBackgroundColor(HouseColors::listBackground);
    // The city list is loaded now, so a later tap on the city row can open the picker. Until the
    // list arrives, didSelectRowAtIndexPath ignores city taps.
    getcitys();
    view()->addSubview(tableView());
    setTabBarHidden(*this, true);
}

void perseonInformationVc::viewWillAppear(bool)
{
    if (ui::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

std::shared_ptr<ui::TableView> perseonInformationVc::tableView()
{
    if (!m_tableView) {
        // Scrolling is off, so all the rows must fit in the screen height less 145 points.
        m_tableView = ui::TableView::create({0, 0, screenWidth(), screenHeight() - 145});
        m_tableView->setName("tableView");
        m_tableView->setTableFooterView(ui::View::create());
        m_tableView->setSeparatorInset({0, 10, 0, 0});
        m_tableView->setScrollEnabled(false);
        m_tableView->setBackgroundColor(HouseColors::listBackground);
        m_tableView->setDataSource(fnd::weakRef(this));
        m_tableView->setDelegate(fnd::weakRef(this));
    }
    return m_tableView;
}

void perseonInformationVc::back()
{
    leaveForPersonalCentre(*this, true);
}

void perseonInformationVc::getcitys()
{
    cityPicker::loadCities(*this, [this](std::vector<filterMd> cities) { areaArray = std::move(cities); });
}

long perseonInformationVc::numberOfRowsInSection(ui::TableView&, long)
{
    // The row count follows the draft's layout for the role chosen in viewDidLoad.
    return static_cast<long>(m_draft.rows().size());
}

double perseonInformationVc::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    // Only row 0 gets the 72-point height; every other row is 44 points.
    return indexPath.row == 0 ? kPortraitRowHeight : kRowHeight;
}

std::shared_ptr<ui::TableViewCell> perseonInformationVc::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCell<ui::TableViewCell>(kCellIdentifier);
    // The subview list is copied first, because removing views changes the list being walked.
    // Without this step a reused cell would keep the previous row's labels.
    for (const auto& subview : std::vector(cell->contentView()->subviews()))
        subview->removeFromSuperview();
    // Only three rows set an accessory, so a reused cell must lose any arrow it had.
    cell->setAccessoryView(nullptr);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    const ProfileRow row = m_draft.rowAt(indexPath.row);
    const double height = heightForRowAtIndexPath(table, indexPath);
    // City and Introduction get a 64-point title; the other titles get 40 points.
    const bool wideTitle = row == ProfileRow::City || row == ProfileRow::Introduction;
    cell->contentView()->addSubview(
        rowLabel({16, (height - 16) / 2, wideTitle ? 64.0 : 40.0, 16}, kTitleTextSize, ProfileDraft::title(row)));

    if (row == ProfileRow::Portrait) {
        // One image view is made on first use and then moved into whichever cell shows the
        // portrait. A tap on it opens the photo tool.
        if (!headview) {
            headview = ui::ImageView::create({96, 8, 56, 56});
            headview->setName("headview");
            headview->setCornerRadius(28);
            headview->setClipsToBounds(true);
            headview->setUserInteractionEnabled(true);
            headview->addGestureRecognizer(ui::TapGestureRecognizer::create(
                [weak = fnd::weakRef(this)](ui::TapGestureRecognizer&) {
                    if (auto self = weak.lock())
                        self->changeHead();
                }));
        }
        // The image is refreshed from the draft each time the row is drawn, so a portrait replaced
        // or rolled back shows after a reload.
        showPortrait();
        cell->contentView()->addSubview(headview);
        return cell;
    }
    // The e-mail row is an input only while the draft takes an e-mail. Otherwise it falls through
    // to a label like the other rows.
    if (row == ProfileRow::Email && m_draft.takesEmail()) {
        // The field is made once and reused, so typed text survives reloads; save reads it from
        // this member.
        if (!textfield) {
            textfield = ui::TextField::create({96, 14, screenWidth() - 100, 16});
            textfield->setName("textfield");
            textfield->setFont(gfx::Font::system(14));
            textfield->setPlaceholder("请输入邮箱");
            textfield->setDelegate(fnd::weakRef(this));
        }
        cell->contentView()->addSubview(textfield);
        return cell;
    }
    auto value = rowLabel({96, 14, screenWidth() - 200, 16}, kValueTextSize, m_draft.valueText(row));
    // The label is named after the row's title, so it can be found by name.
    value->setName(ProfileDraft::title(row));
    // "请选择城市" and "说点什么吧" read as prompts, like the e-mail field's.
    if (m_draft.showsPlaceholder(row))
        value->setTextColor(gfx::Color::placeholderText());
    cell->contentView()->addSubview(value);
    // Only the three rows that open an editor or a picker show the arrow.
    if (row == ProfileRow::Organization || row == ProfileRow::City || row == ProfileRow::Introduction)
        cell->setAccessoryView(ui::ImageView::createNamed("我的进入箭头", {0, 0, 16, 16}));
    return cell;
}

void perseonInformationVc::showPortrait()
{
    if (headview)
        headview->setImage(m_draft.portrait);
}

void perseonInformationVc::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    const ProfileRow row = m_draft.rowAt(indexPath.row);
    if (row == ProfileRow::Organization || row == ProfileRow::Introduction) {
        openEditor(row);
    } else if (row == ProfileRow::City) {
        // With no cities loaded, the tap does nothing.
        if (areaArray.empty())
            return;
        pickerCity();
        // The city row stays in view above the sheet's bar.
        const double rowTop = table.rectForRowAtIndexPath(indexPath).minY();
        // The bottom of the city row is its top plus 44. For example, with a row top of 176, a
        // sheet of 300 and a view 480 high, the overlap is 176 + 44 + 300 - 480 = 40, so the table
        // moves up to y -40.
        liftTableFor(rowTop + kRowHeight, PickerSheet::kHeight);
    }
}

void perseonInformationVc::openEditor(ProfileRow row)
{
    ui::NavigationController* navigation = navigationController();
    // Without a navigation controller the editor cannot be pushed, so the tap does nothing.
    if (!navigation)
        return;
    auto editor = perInfoChange::create();
    if (row == ProfileRow::Organization) {
        // The editor starts from the stored organization, not from an unsaved edit.
        std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
        // With no stored user the editor starts empty.
        editor->setOrigation(user ? user->organization : std::string());
    } else {
        editor->setUsrinfo(m_draft.introductionForEditor());
    }
    // The row is captured by value, so the callback writes its text into organization or userInfo
    // as that row needs, then reloads.
    editor->setBlock([weak = fnd::weakRef(this), row](const std::string& text) {
        auto self = weak.lock();
        if (!self)
            return;
        (row == ProfileRow::Organization ? self->m_draft.organization : self->m_draft.userInfo) = text;
        self->tableView()->reloadData();
    });
    navigation->push(editor, true);
}

void perseonInformationVc::pickerCity()
{
    // The chosen city goes into the draft; the stored user changes only after a save.
    auto picker = cityPicker::showOver(*view(), areaArray, [weak = fnd::weakRef(this)](const std::string& chosen) {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_draft.city = chosen;
        self->tableView()->reloadData();
        self->dropTable();
    });
    // showOver may give back no picker, and then there is no cancel button to hook.
    if (!picker)
        return;
    // A cancelled picker hands nothing back, but the table must come down all the same.
    picker->cancel()->addAction([weak = fnd::weakRef(this)](ui::Button&) {
        if (auto self = weak.lock())
            self->dropTable();
    });
}

void perseonInformationVc::liftTableFor(double bottom, double cover)
{
    // Worked example: a bottom of 300, a cover of 260 and a view 480 high give an overlap of 80. A
    // result of 0 or less means the row is already clear.
    const double overlap = bottom + cover - view()->bounds().height();
    if (overlap <= 0)
        return;
    gfx::Rect frame = tableView()->frame();
    // The y is set, not shifted, so repeated lifts do not add up.
    tableView()->setFrame({frame.minX(), -overlap, frame.width(), frame.height()});
}

void perseonInformationVc::dropTable()
{
    gfx::Rect frame = tableView()->frame();
    // Puts the table back at y 0 and keeps its x and size.
    tableView()->setFrame({frame.minX(), 0, frame.width(), frame.height()});
}

void perseonInformationVc::keybordwillshow(const fnd::Notification& notification)
{
    // A negative index means the layout has no e-mail row. The table is lifted only while the
    // e-mail field is the one being edited.
    const long emailRow = m_draft.indexOf(ProfileRow::Email);
    if (emailRow < 0 || !textfield || !textfield->isFirstResponder())
        return;
    const double rowTop = tableView()->rectForRowAtIndexPath({0, emailRow}).minY();
    // The cover is the height of the keyboard's end frame from the notification.
    liftTableFor(rowTop + kRowHeight, ui::Keyboard::endFrame(notification.userInfo).height());
}

void perseonInformationVc::keybordwillhide(const fnd::Notification&)
{
    // Every keyboard hide returns the table to y 0.
    dropTable();
}

bool perseonInformationVc::textFieldShouldReturn(ui::TextField& textField)
{
    textField.resignFirstResponder();
    return true;
}

void perseonInformationVc::touchesEnded(const ui::Touch&)
{
    view()->endEditing(true);
}

void perseonInformationVc::save()
{
    // While a save is in flight the gate is closed, and the tap sends nothing.
    if (!m_saving.isOpen())
        return;
    // Editing ends first, so the field's final text is in place before it is read.
    view()->endEditing(true);
    // If the e-mail field was never made, the draft gets an empty e-mail.
    m_draft.typedEmail = textfield ? textfield->text() : std::string();
    const ProfileDraft::UpdateEntries entries = m_draft.updateEntries();
    ZVUser::updateUserWithorganization(
        entries.organization, entries.city, entries.userInfo, entries.isProjectRemind, entries.email,
        ScreenRequest(*this).holding(m_saving).onSuccess([this, uid = m_draft.uid](const fnd::Value& reply) {
            const fnd::Value& data = fnd::at(reply, "data");
            // On the project side only userInfo and email are taken from the reply's data;
            // otherwise city and organization are taken too.
            if (m_draft.isProjectSide())
                StoredUserWriter::takeTexts(uid, data, {"userInfo", "email"});
            else
                StoredUserWriter::takeTexts(uid, data, {"city", "userInfo", "organization", "email"});
            // The callback gets whatever portrait the draft holds now, including one already
            // uploaded.
            if (auto completion = block)
                completion(m_draft.portrait);
            leaveForPersonalCentre(*this, true);
        }));
}

void perseonInformationVc::changeHead()
{
    auto tool = PhotoTool::create();
    // The tool is given a strong reference to this controller before the photo flow starts.
    tool->controller = fnd::strongRef(this);
    tool->phoneMathod();
}

gfx::ImagePtr perseonInformationVc::imageWithImage(const gfx::ImagePtr& image, gfx::Size size)
{
    // A null image gives null.
    return image ? image->scaledTo(size) : nullptr;
}

void perseonInformationVc::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                        const ui::ImagePickerInfo& info)
{
    // Media that are not images are ignored.
    if (info.mediaType != ui::kMediaTypeImage)
        return;
    gfx::ImagePtr picked = info.editedImage;
    // The upload follows the person's choice once the picker has gone: it is
    // still their act, and a failure is told to them.
    picker.dismiss(true, ui::UserInput::continuing(
                             [self = fnd::strongRef(this), picked] { self->uploadPortrait(picked); }));
}

void perseonInformationVc::uploadPortrait(const gfx::ImagePtr& picked)
{
    // An empty picture would blank the portrait the user already has.
    if (!picked || picked->pixelWidth() <= 0 || picked->pixelHeight() <= 0) {
        fnd::log("the picked picture is empty; the portrait stays");
        return;
    }
    // The picture is redrawn at 500 x 500.
    gfx::ImagePtr square = imageWithImage(picked, {kSentPortraitSide, kSentPortraitSide});
    if (!square)
        return;
    // The picture shown before is kept, so a rejected upload can put it back.
    const gfx::ImagePtr shownBefore = m_draft.portrait;
    m_draft.portrait = square;
    showPortrait();

    // Each upload takes the next number. If an earlier upload settles after a later one began, its
    // number no longer equals m_uploads, and it leaves the newer picture alone. For example,
    // upload 1 failing after upload 2 started sees 1 != 2 and does nothing.
    const uint64_t upload = ++m_uploads;
    // The success and settle callbacks share this flag. It is set only when the reply carries a
    // usable address.
    auto accepted = std::make_shared<bool>(false);
    ZVUser::postHeadPortaitWithFile(
        square, ScreenRequest(*this)
                    .onSuccess([uid = m_draft.uid, accepted](const fnd::Value& reply) {
                        // Only an address is ever stored as the portrait, never a stand-in text.
                        const fnd::Value& address = fnd::at(reply, "data", "tinyHeadPortrait");
                        // The address must be text and not empty.
                        if (!fnd::isText(address) || fnd::displayText(address).empty()) {
                            fnd::log("the portrait upload's reply names no address");
                            return;
                        }
                        *accepted = true;
                        // Only the portrait field of the stored user is changed, for the uid
                        // captured at upload.
                        StoredUserWriter::change(uid, [&address](personLog& user) {
                            user.tinyHeadPortrait = fnd::displayText(address);
                        });
                    })
                    .onSettled([this, upload, shownBefore, accepted](RequestOutcome) {
                        // A picture the server did not take must not be handed to the centre as saved.
                        if (*accepted || upload != m_uploads)
                            return;
                        // The portrait shown before this upload comes back, and the cell is
                        // updated to match.
                        m_draft.portrait = shownBefore;
                        showPortrait();
                    }));
}
