/*
 * Runs the investment preference form: a two-section table (three choice rows and an amount row,
 * then a remark) drawn from a FavoriteForm that the chip panel shares. viewDidLoad starts two
 * loads, the stored preference and the panel dictionary. Each has its own RequestGate and arrival
 * flag, so a repeat call sends nothing while a load is pending or after it has arrived. Typing
 * writes straight into the form through the delegate callbacks, and the panel writes its choices
 * and reloads the table on confirm. keep sends the form's save entries only after the preference
 * has arrived.
 */
#include "Profile/setFavoriteVC.h"

#include "Core/BackNavigation.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/JYZTextView.h"
#include "Core/NavigationBarLook.h"
#include "Core/ReplyConvention.h"
#include "Core/ScreenRequest.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Core/helperTool.h"
#include "Foundation/Memory.h"
#include "Profile/FavoriteChoicePanel.h"
#include "Profile/PerFavoriteCell.h"
#include "Profile/TextAfterEdit.h"
#include "Profile/amountTextView.h"
#include "Services/Analytics.h"
#include "UI/BarButtonItem.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/TapGestureRecognizer.h"

namespace {

// The choice rows use PerFavoriteCell; the amount and remark rows use plain cells.
constexpr const char* kChoiceCell = "zvitcello";
constexpr const char* kPlainCell = "zvitcellt";
// "保存" on a form whose stored preference never arrived.
constexpr const char* kNotLoadedToast = "网络连接失败，请稍后重试";
// Rows 0-2 of section 0 are choice rows; row 3 is the amount row.
constexpr long kAmountRow = 3;
// This height sizes the remark view and the remark row, and places the line drawn under it.
constexpr double kRemarkHeight = 150;
const gfx::Color kHeaderGrey = HouseColors::lightLine;

// The subview list is copied first, because removing views changes the list being walked.
void clearContent(ui::TableViewCell& cell)
{
    for (const auto& subview : std::vector(cell.contentView()->subviews()))
        subview->removeFromSuperview();
}

} // namespace

std::shared_ptr<setFavoriteVC> setFavoriteVC::create()
{
    return std::shared_ptr<setFavoriteVC>(new setFavoriteVC());
}

void setFavoriteVC::viewDidLoad()
{
    view()->setBackgroundColor(gfx::Color::white());
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::create("保存", [weak = fnd::weakRef(this)](ui::BarButtonItem&) {
        if (auto self = weak.lock())
            self->keep();
    }));
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->addSubview(tableView());
    // The table is added before the panel, so the panel comes later in the view's subviews.
    getFavorite();
    addCollectionview();
    getprojectDict();
    setNaviBackItem(*this, fnd::weakMethod(this, &setFavoriteVC::back));

    auto title = ui::Label::create({0, 0, screenWidth() - 150, 44});
    title->setText("投资偏好");
    title->setTextColor(gfx::Color::white());
    title->setFont(gfx::Font::system(16));
    title->setTextAlignment(gfx::TextAlignment::Center);
    // The title takes taps, and a tap on it ends editing.
    title->setUserInteractionEnabled(true);
    title->addGestureRecognizer(ui::TapGestureRecognizer::create([weak = fnd::weakRef(this)](auto&) {
        if (auto self = weak.lock())
            self->jianpan();
    }));
    navigationItem().setTitleView(title);
}

void setFavoriteVC::viewWillAppear(bool)
{
    if (ui::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    // The bar look is worn on each appearance and put back on each disappearance.
    m_barLook.wear(navigationController());
}

void setFavoriteVC::viewWillDisappear(bool)
{
    m_barLook.putBack(navigationController());
}

std::shared_ptr<ui::TableView> setFavoriteVC::tableView()
{
    if (!m_tableView) {
        m_tableView = ui::TableView::create(boundsBelowBar());
        m_tableView->setName("tableView");
        m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        m_tableView->setDataSource(fnd::weakRef(this));
        m_tableView->setDelegate(fnd::weakRef(this));
    }
    return m_tableView;
}

std::shared_ptr<amountTextView> setFavoriteVC::am()
{
    if (!m_am) {
        // The amount view starts from the form's current amounts. Values that arrive later are put
        // in by showTypedValues.
        m_am = amountTextView::create({screenWidth() - 139, 17, 123, 14});
        m_am->leftview()->setText(m_form->minAmount());
        m_am->rightview()->setText(m_form->maxAmount());
    }
    return m_am;
}

std::shared_ptr<JYZTextView> setFavoriteVC::beizhutextview()
{
    if (!m_beizhutextview) {
        m_beizhutextview = JYZTextView::create({16, 0, screenWidth() - 32, kRemarkHeight});
        m_beizhutextview->setName("beizhutextview");
        m_beizhutextview->setFont(gfx::Font::system(12));
        // Shows only while the remark is empty: none loaded, an empty one, or all typed away.
        m_beizhutextview->setPlaceholder("其他您要说明的");
        m_beizhutextview->setDelegate(fnd::weakRef(this));
    }
    return m_beizhutextview;
}

void setFavoriteVC::getFavorite()
{
    // A closed gate means a load is already on its way.
    if (m_favoriteArrived || !m_loadingFavorite.isOpen())
        return;
    // The last refusal is cleared, so keep can only show the refusal from this load.
    m_favoriteRefusal.reset();
    ZVUser::getFavoriteWithblock(ScreenRequest(*this)
                                     .holding(m_loadingFavorite)
                                     .withoutFailureAlert()
                                     .onSuccess([this](const fnd::Value& reply) {
                                         // The flag takes the result of takeFavoriteReply. A reply
                                         // the form does not take leaves it false, so keep keeps
                                         // refusing to save.
                                         m_favoriteArrived = m_form->takeFavoriteReply(reply);
                                         // The inputs are updated before the reload, so the amount
                                         // row shows the loaded values.
                                         showTypedValues();
                                         tableView()->reloadData();
                                     })
                                     .onFailure([this](const fnd::Value& reply) {
                                         // A refusal's words are kept for keep to show; no alert
                                         // is raised here.
                                         m_favoriteRefusal = failureMessage(reply);
                                     }));
}

void setFavoriteVC::getprojectDict()
{
    if (m_dictionaryArrived || !m_loadingDictionary.isOpen())
        return;
    ZVUser::getProjectDictWithBlock(ScreenRequest(*this)
                                        .holding(m_loadingDictionary)
                                        .acceptingEveryReply()
                                        .withoutFailureAlert()
                                        .onSuccess([this](const fnd::Value& reply) {
                                            // The flag is set only when the form takes the reply,
                                            // so openPanel will ask again otherwise.
                                            m_dictionaryArrived = m_form->takeDictionaryReply(reply);
                                            // A panel opened before the dictionary came shows its chips now.
                                            if (m_dictionaryArrived && m_panel && m_panel->isUp())
                                                m_panel->reloadChips();
                                        }));
}

void setFavoriteVC::addCollectionview()
{
    // The panel gets the view's bounds and the same form, so its choices land in m_form.
    m_panel = FavoriteChoicePanel::create(view()->bounds(), m_form);
    // On confirm the table reloads, so the choice rows show the names just picked.
    m_panel->onConfirm = [weak = fnd::weakRef(this)] {
        if (auto self = weak.lock())
            self->tableView()->reloadData();
    };
    view()->addSubview(m_panel);
}

void setFavoriteVC::openPanel(long row)
{
    // Editing ends first, so the keyboard does not stay up under the panel.
    view()->endEditing(true);
    // Rows outside 0 to kCategories - 1 do not open the panel.
    if (!m_panel || row < 0 || row >= FavoriteForm::kCategories)
        return;
    m_panel->open(static_cast<int>(row));
    // Asks for the dictionary again. This does nothing if it has arrived or is still on its way.
    getprojectDict();
}

void setFavoriteVC::showTypedValues()
{
    // Each input is paired with the form's text for it, held by reference.
    const std::pair<std::shared_ptr<ui::TextInput>, const std::string&> shown[] = {
        {am()->leftview(), m_form->minAmount()},
        {am()->rightview(), m_form->maxAmount()},
        {beizhutextview(), m_form->remark()},
    };
    // Text is set only where it differs, so an input that already shows the form's text is not
    // rewritten.
    for (const auto& [input, text] : shown)
        if (input->text() != text)
            input->setText(text);
}

long setFavoriteVC::numberOfSectionsInTableView(ui::TableView&)
{
    return 2;
}

long setFavoriteVC::numberOfRowsInSection(ui::TableView&, long section)
{
    // Section 0 has the three choice rows and the amount row; section 1 has the remark.
    return section == 0 ? 4 : 1;
}

double setFavoriteVC::heightForHeaderInSection(ui::TableView&, long)
{
    return 36;
}

// A fresh header is built on each call; section 0 explains the preference, and section 1 heads the
// remark.
std::shared_ptr<ui::View> setFavoriteVC::viewForHeaderInSection(ui::TableView&, long section)
{
    const double width = screenWidth();
    auto header = ui::View::create({0, 0, width, 36});
    header->setBackgroundColor(kHeaderGrey);
    auto label = CustomLabel::create({16, 12, width, 12});
    label->setTextFont(12);
    label->setTextColor(HouseColors::secondaryText);
    label->setBackgroundColor(kHeaderGrey);
    label->setNumberOfLines(1);
    label->setText(section == 0 ? "偏好信息 (设置后可根据偏好筛选项目)" : "备注");
    header->addSubview(label);
    return header;
}

double setFavoriteVC::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    return indexPath.section == 0 ? 44 : kRemarkHeight;
}

std::shared_ptr<ui::TableViewCell> setFavoriteVC::cellForRowAtIndexPath(ui::TableView& table,
                                                                        const ui::IndexPath& indexPath)
{
    if (indexPath.section == 0 && indexPath.row < kAmountRow) {
        auto cell = table.dequeueReusableCell<PerFavoriteCell>(kChoiceCell);
        clearContent(*cell);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        const int category = static_cast<int>(indexPath.row);
        // The row's label and name come from the category's look; the right-hand text is the
        // form's chosen names.
        cell->setStr(FavoriteForm::look(category).rowText);
        cell->rightLable()->setText(m_form->rowName(category));
        cell->setName(FavoriteForm::look(category).rowText);
        return cell;
    }
    auto cell = table.dequeueReusableCell<ui::TableViewCell>(kPlainCell);
    clearContent(*cell);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double width = screenWidth();
    // In section 0 this can only be row 3, the amount row.
    if (indexPath.section == 0) {
        auto label = CustomLabel::create({16, 0, 70, 50});
        label->setTextFont(16);
        label->setTextColor(HouseColors::text);
        label->setNumberOfLines(1);
        label->setText("投资金额");
        cell->contentView()->addSubview(label);
        // The one amount view is moved into whichever cell is drawn, and its fields get this
        // controller as delegate again.
        cell->contentView()->addSubview(am());
        am()->leftview()->setDelegate(fnd::weakRef(this));
        am()->rightview()->setDelegate(fnd::weakRef(this));
        return cell;
    }
    cell->contentView()->addSubview(beizhutextview());
    // The line sits at y 150, just below the remark view.
    auto line = ui::View::create({0, kRemarkHeight, width, 1});
    line->setBackgroundColor(HouseColors::listBackground);
    cell->contentView()->addSubview(line);
    return cell;
}

void setFavoriteVC::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    // Only the choice rows respond to a tap.
    if (indexPath.section == 0 && indexPath.row < kAmountRow)
        openPanel(indexPath.row);
}

bool setFavoriteVC::shouldChangeTextInRange(ui::TextView& textView, ui::TextRange, const std::string& text)
{
    // Return ends editing and is not put into the remark.
    if (text == "\n") {
        textView.resignFirstResponder();
        return false;
    }
    return true;
}

void setFavoriteVC::textViewDidChange(ui::TextView& textView)
{
    m_form->typeRemark(textView.text());
}

bool setFavoriteVC::shouldChangeCharactersInRange(ui::TextField& textField, ui::TextRange range,
                                                 const std::string& replacement)
{
    // The callback runs before the field changes, so the text after the edit is worked out here.
    // For example, "12" with the caret at the end and "3" typed gives "123".
    const std::string after = textAfterEdit(textField.text(), range, replacement);
    // The field is matched by identity with the left field; any other field counts as the maximum.
    if (&textField == am()->leftview().get())
        m_form->typeMinAmount(after);
    else
        m_form->typeMaxAmount(after);
    return true;
}

bool setFavoriteVC::textFieldShouldReturn(ui::TextField& textField)
{
    textField.resignFirstResponder();
    return true;
}

void setFavoriteVC::jianpan()
{
    view()->endEditing(true);
}

void setFavoriteVC::touchesEnded(const ui::Touch&)
{
    view()->endEditing(true);
    // A touch on the form also cancels a panel that is up.
    if (m_panel && m_panel->isUp())
        m_panel->cancel();
}

void setFavoriteVC::keep()
{
    // The event is recorded before any check, so every tap counts.
    svc::Analytics::shared().event("setPreference");
    if (!m_saving.isOpen() || !m_loadingFavorite.isOpen())
        return;
    if (!m_favoriteArrived) {
        // Saved now, the blank form would wipe the preference the server keeps.
        if (m_favoriteRefusal)
            showNoticeAlert(*this, *m_favoriteRefusal);
        else
            helperTool::showMessage(kNotLoadedToast);
        // Both loads are retried, and each is skipped if it has already arrived.
        getFavorite();
        getprojectDict();
        return;
    }
    // The save sends the form as it stands, including chips and typed values.
    const FavoriteForm::SaveEntries entries = m_form->saveEntries();
    ZVUser::setUpFavoriteWithId(entries.id, entries.fieldId, entries.field, entries.raundId, entries.raund,
                                entries.cityId, entries.city, entries.minAmount, entries.maxAmount, entries.remark,
                                ScreenRequest(*this).holding(m_saving).onSuccess([this](const fnd::Value&) {
                                    if (auto completion = block)
                                        completion();
                                    leave();
                                }));
}

void setFavoriteVC::back()
{
    leave();
}

void setFavoriteVC::leave()
{
    // num 1 leaves showing the navigation bar; any other value goes back to the personal centre.
    if (num == 1)
        leaveShowingNavigationBar(*this);
    else
        leaveForPersonalCentre(*this, true);
}
