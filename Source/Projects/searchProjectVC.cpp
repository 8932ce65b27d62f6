/*
 * Runs the project search screen: a text field in the navigation bar, a dimming overlay while
 * editing, and below it a grid of the signed-in user's past keywords read from SearchHistory. A
 * search from the return key or the bar button records the keyword, redraws the grid, clears the
 * field and pushes searchKeyWordVC. Tapping a chip pushes results for that keyword without
 * recording it. m_searcharray mirrors the stored history and is what the grid's data source
 * methods index, each bounds-checking the item. The grid is built lazily and is added to the view
 * only once there is history to show.
 */
#include "Projects/searchProjectVC.h"

#include <algorithm>
#include "Core/BackNavigation.h"
#include "Core/HouseLook.h"
#include "Core/NavigationBarLook.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Foundation/Memory.h"
#include "Graphics/TextLayout.h"
#include "Projects/CustomTextfield.h"
#include "Projects/SearchHistory.h"
#include "Projects/searchKeyWordVC.h"
#include "Services/Analytics.h"
#include "UI/BarButtonItem.h"
#include "UI/Button.h"
#include "UI/CollectionView.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/TapGestureRecognizer.h"

namespace {

// Both identifiers must match the registrations in collectview, which are what dequeue looks up.
constexpr const char* kChipIdentifier = "zorvincollectionviewindentiyfier";
constexpr const char* kHeaderIdentifier = "zorvinheadcollectionview";
constexpr double kFieldInset = 7;

// A history chip: one centred label filling it.
class HistoryChip : public ui::CollectionViewCell {
public:
    static std::shared_ptr<HistoryChip> create(const gfx::Rect& frame)
    {
        return std::shared_ptr<HistoryChip>(new HistoryChip(frame));
    }
    ui::Label& label() { return *m_label; }

protected:
    // The label is created before the constructor body runs, so the body can style it and add it.
    explicit HistoryChip(const gfx::Rect& frame) : ui::CollectionViewCell(frame), m_label(ui::Label::create())
    {
        contentView()->setBackgroundColor(gfx::Color::white());
        m_label->setFont(gfx::Font::system(14));
        m_label->setTextColor(HouseColors::secondaryText);
        m_label->setTextAlignment(gfx::TextAlignment::Center);
        contentView()->addSubview(m_label);
    }
    void layoutSubviews() override
    {
        ui::CollectionViewCell::layoutSubviews();
        // The label is refitted on every layout, since chips are sized later by
        // sizeForItemAtIndexPath.
        m_label->setFrame(contentView()->bounds());
    }

private:
    std::shared_ptr<ui::Label> m_label;
};

} // namespace

std::shared_ptr<searchProjectVC> searchProjectVC::create()
{
    return std::shared_ptr<searchProjectVC>(new searchProjectVC());
}

std::string searchProjectVC::historyOwner() const
{
    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    // With no signed-in user, the history is read and written under an empty owner.
    return user ? user->uid : "";
}

void searchProjectVC::viewDidLoad()
{
    // The grid is laid out from the bar's bottom edge down, whatever the bar's look.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(gfx::Color::white());
    setNaviBackItem(*this, fnd::weakMethod(this, &searchProjectVC::back));
    navigationItem().setRightBarButtonItem(
        pictureBarItem("放大镜", "searchButton", fnd::weakMethod(this, &searchProjectVC::search)));
    navigationItem().setBackBarButtonItem(ui::BarButtonItem::create(""));

    const double width = screenWidth() - 120;
    auto headview = ui::View::create({0, 0, width, 44});
    // The rounded border of the field, with the text kept off its edge.
    auto box = ui::View::create({0, 7, width, 30});
    box->setBackgroundColor(gfx::Color::white());
    box->setBorderColor(HouseColors::line);
    box->setBorderWidth(0.5);
    box->setCornerRadius(5);
    box->setClipsToBounds(true);
    // On a 375-point screen the box is 255 wide and the field 241, inset 7 on each side.
    m_textField = CustomTextfield::create({kFieldInset, 0, width - 2 * kFieldInset, 30});
    m_textField->setName("searchField");
    m_textField->setPlaceholder("可根据项目名称搜索");
    m_textField->setFont(gfx::Font::system(15));
    m_textField->setDelegate(fnd::weakRef(this));
    box->addSubview(m_textField);
    headview->addSubview(box);
    navigationItem().setTitleView(headview);

    // Without stored history, the grid is not created until the first search.
    if (std::optional<std::vector<std::string>> history = SearchHistory(historyOwner()).entries()) {
        m_searcharray = *history;
        showHistory();
    }
}

ui::CollectionView& searchProjectVC::collectview()
{
    // Built once and reused; later calls just return it.
    if (!m_collectview) {
        ui::CollectionViewFlowLayout layout;
        layout.minimumInteritemSpacing = 10;
        layout.minimumLineSpacing = 10;
        layout.sectionInset = {5, 16, 5, 16};
        // Each section header is 51 tall; its title and clear button sit 25 down.
        layout.headerReferenceSize = {100, 51};
        layout.lineAlignment = ui::FlowLineAlignment::Justified;
        m_collectview = ui::CollectionView::create(boundsBelowBar(), layout);
        m_collectview->setName("searchHistory");
        m_collectview->setBackgroundColor(gfx::Color::white());
        m_collectview->setShowsVerticalScrollIndicator(false);
        m_collectview->setShowsHorizontalScrollIndicator(false);
        m_collectview->registerClass<HistoryChip>(kChipIdentifier);
        m_collectview->registerSupplementaryClass<ui::CollectionReusableView>(ui::kCollectionElementKindSectionHeader,
                                                                               kHeaderIdentifier);
        m_collectview->setDataSource(fnd::weakRef(this));
        m_collectview->setDelegate(fnd::weakRef(this));
    }
    return *m_collectview;
}

void searchProjectVC::showHistory()
{
    ui::CollectionView& grid = collectview();
    // Inserted at index 0, below every other subview, so an editing overlay added later stays on
    // top.
    if (!grid.superview())
        view()->insertSubview(m_collectview, 0);
    grid.reloadData();
}

void searchProjectVC::back()
{
    if (ui::NavigationController* navigation = navigationController())
        navigation->pop(true);
}

void searchProjectVC::textFieldDidBeginEditing(ui::TextField&)
{
    // Any earlier overlay goes first, so beginning to edit twice does not stack two.
    removeOverlay();
    m_backview = ui::View::create(boundsBelowBar());
    m_backview->setName("searchOverlay");
    m_backview->setBackgroundColor(gfx::Color::rgb(179, 179, 179, 0.7));
    m_backview->addGestureRecognizer(ui::TapGestureRecognizer::create(fnd::weakRef(this), &searchProjectVC::dismissEditing));
    view()->addSubview(m_backview);
}

void searchProjectVC::removeOverlay()
{
    if (m_backview)
        m_backview->removeFromSuperview();
    m_backview.reset();
}

void searchProjectVC::dismissEditing(ui::TapGestureRecognizer&)
{
    // A tap on the overlay ends editing and removes it, without searching.
    m_textField->resignFirstResponder();
    removeOverlay();
}

bool searchProjectVC::textFieldShouldReturn(ui::TextField& textField)
{
    // The search runs whatever the text, and the keyboard closes even when the text was empty.
    runSearch();
    textField.resignFirstResponder();
    return true;
}

void searchProjectVC::search()
{
    runSearch();
}

bool searchProjectVC::runSearch()
{
    // The overlay goes even when the search then stops for empty text.
    removeOverlay();
    const std::string keyword = m_textField->text();
    if (keyword.empty())
        return false;
    svc::Analytics::shared().event("searchProject");
    // record returns the updated list, which replaces the shown one before the grid reloads.
    m_searcharray = SearchHistory(historyOwner()).record(keyword);
    showHistory();
    m_textField->setText("");
    // The field is emptied before the result screen is pushed, unanimated here; a chip tap pushes
    // animated.
    openResults(keyword, false);
    return true;
}

void searchProjectVC::openResults(const std::string& keyword, bool animated)
{
    auto results = searchKeyWordVC::create();
    results->keyword = keyword;
    if (ui::NavigationController* navigation = navigationController())
        navigation->push(std::move(results), animated);
}

void searchProjectVC::clearalldata(ui::Button&)
{
    // The stored list is cleared and the grid taken off screen; showHistory puts the grid back
    // after the next search.
    SearchHistory(historyOwner()).clear();
    if (m_collectview)
        m_collectview->removeFromSuperview();
}

long searchProjectVC::numberOfItemsInSection(ui::CollectionView&, long)
{
    return static_cast<long>(m_searcharray.size());
}

std::shared_ptr<ui::CollectionViewCell> searchProjectVC::cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                                const ui::IndexPath& indexPath)
{
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(kChipIdentifier, indexPath);
    // A dequeued cell that is not a HistoryChip, or an item outside the list, is returned
    // unfilled.
    auto* chip = dynamic_cast<HistoryChip*>(cell.get());
    if (chip && indexPath.item() >= 0 && indexPath.item() < static_cast<long>(m_searcharray.size()))
        chip->label().setText(m_searcharray[static_cast<size_t>(indexPath.item())]);
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> searchProjectVC::viewForSupplementaryElementOfKind(
    ui::CollectionView& collectionView, const std::string& kind, const ui::IndexPath& indexPath)
{
    auto header = collectionView.dequeueReusableSupplementaryViewOfKind(kind, kHeaderIdentifier, indexPath);
    header->setBackgroundColor(gfx::Color::white());
    // A reused header already holds its title and clear button; they are added only to a header
    // with no subviews.
    if (header->subviews().empty()) {
        auto title = ui::Label::create({16, 25, screenWidth() / 2, 16});
        title->setText("搜索历史");
        title->setFont(gfx::Font::system(16));
        title->setTextColor(HouseColors::secondaryText);
        header->addSubview(title);
        // The clear button's right edge is 16 from the screen edge, matching the section inset.
        auto clear = ui::Button::create(ui::ButtonType::Custom, {screenWidth() - 44, 25, 28, 16});
        clear->setTitle("清空");
        clear->setBackgroundColor(gfx::Color::white());
        clear->titleLabel().setFont(gfx::Font::system(14));
        clear->setTitleColor(HouseColors::themeRed);
        clear->addTarget(fnd::weakRef(this), &searchProjectVC::clearalldata);
        header->addSubview(clear);
    }
    return header;
}

void searchProjectVC::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath)
{
    if (indexPath.item() >= 0 && indexPath.item() < static_cast<long>(m_searcharray.size()))
        openResults(m_searcharray[static_cast<size_t>(indexPath.item())], true);
}

gfx::Size searchProjectVC::sizeForItemAtIndexPath(ui::CollectionView&, const ui::CollectionViewFlowLayout&,
                                                  const ui::IndexPath& indexPath)
{
    // Width is the keyword measured in a 17-point font, capped at screenWidth() - 40, and height
    // is always 30. On a 375-point screen, a keyword measuring 400 wide gives {335, 30}, and an
    // item outside the list gives {0, 30}.
    const double limit = screenWidth() - 40;
    if (indexPath.item() < 0 || indexPath.item() >= static_cast<long>(m_searcharray.size()))
        return {0, 30};
    gfx::TextStyle style(gfx::Font::system(17));
    double width = gfx::measure(m_searcharray[static_cast<size_t>(indexPath.item())], style, limit, 1000).size.width;
    return {std::min(width, limit), 30};
}
