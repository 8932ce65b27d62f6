/*
 * A grey backdrop holding a rounded collection of chips, which slides up from below the screen so
 * favourites can be picked in one category. open records the category, starts the FavoriteForm's
 * edit of it, reloads the chips and slides the panel up. A chip tap toggles the form's choice and
 * mirrors it as the chip's selection. The header's cancel and confirm buttons, or a touch on the
 * backdrop, hand the outcome to the form and slide the panel down. The form holds what is chosen;
 * while m_category is negative the collection shows no chips.
 */
#include "Profile/FavoriteChoicePanel.h"

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/ScreenSize.h"
#include "Foundation/Memory.h"
#include "Profile/FavoriteForm.h"
#include "Profile/favoriteCell.h"
#include "UI/CollectionViewFlowLayout.h"

namespace {

constexpr const char* kChipIdentifier = "zorvcollect";
constexpr const char* kHeaderIdentifier = "zorvheadcell";
constexpr double kHeaderHeight = 42;
constexpr double kOpenSeconds = 0.5;
constexpr double kCloseSeconds = 0.8;
const gfx::Color kGreyBackdrop = gfx::Color::rgb(204, 204, 204, 0.7);

// Header buttons are 28 by 14 points at y 14, with a 14-point title in the highlight colour; `x`
// puts them at either end.
std::shared_ptr<CustomButton> headerButton(double x, const char* title)
{
    auto button = CustomButton::create(ui::ButtonType::Custom, {x, 14, 28, 14});
    button->setTitleNormal(title);
    button->setTextFont(14);
    button->setTitleColor(HouseColors::highlight);
    return button;
}

} // namespace

std::shared_ptr<FavoriteChoicePanel> FavoriteChoicePanel::create(const gfx::Rect& frame,
                                                                 std::shared_ptr<FavoriteForm> form)
{
    // build runs only once the shared pointer holds the panel, since it hands the collection weak
    // references to the panel.
    auto panel = std::shared_ptr<FavoriteChoicePanel>(new FavoriteChoicePanel(frame, std::move(form)));
    panel->build();
    return panel;
}

FavoriteChoicePanel::FavoriteChoicePanel(const gfx::Rect& frame, std::shared_ptr<FavoriteForm> form)
    : ui::View(frame)
    , m_form(std::move(form))
{
}

void FavoriteChoicePanel::build()
{
    setName("backgroundview");
    setBackgroundColor(kGreyBackdrop);

    ui::CollectionViewFlowLayout layout;
    layout.itemSize = {70, 30};
    layout.minimumInteritemSpacing = 5;
    layout.sectionInset = {20, 20, 20, 20};
    layout.headerReferenceSize = {100, kHeaderHeight};
    layout.lineAlignment = ui::FlowLineAlignment::Justified;
    const double width = screenWidth();
    const double height = screenHeight();
    // The collection covers the lower half plus 50 points: a screen 800 high gives y 350 and
    // height 450, reaching the bottom.
    collection = ui::CollectionView::create({0, height / 2 - 50, width, height / 2 + 50}, layout);
    collection->setName("collection");
    collection->setBackgroundColor(gfx::Color::white());
    collection->setCornerRadius(10);
    collection->setClipsToBounds(true);
    collection->setBorderWidth(0.8);
    collection->setBorderColor(HouseColors::line);
    collection->setShowsVerticalScrollIndicator(false);
    collection->registerClass<favoriteCell>(kChipIdentifier);
    collection->registerSupplementaryClass<ui::CollectionReusableView>(ui::kCollectionElementKindSectionHeader,
                                                                       kHeaderIdentifier);
    collection->setDataSource(fnd::weakRef(this));
    collection->setDelegate(fnd::weakRef(this));
    addSubview(collection);
    // The panel starts lowered, moved down with no animation.
    slide(false, 0);
}

std::shared_ptr<CustomLabel> FavoriteChoicePanel::titlelable()
{
    // Created once and reused: each header that is built moves this same label into itself.
    if (!m_titlelable) {
        m_titlelable = CustomLabel::create({0, 0, 70, 14});
        m_titlelable->setName("titlelable");
        m_titlelable->setTextFont(14);
        m_titlelable->setTextColor(HouseColors::text);
        m_titlelable->setTextAlignment(gfx::TextAlignment::Center);
        m_titlelable->setNumberOfLines(1);
        m_titlelable->setText("选择领域");
    }
    return m_titlelable;
}

bool FavoriteChoicePanel::isUp() const
{
    // Up while the backdrop's top lies above the bottom of the screen.
    return frame().minY() < screenHeight();
}

// Going down translates the panel by 1.5 times the superview's height, or its own height without
// one; going up removes the translation.
void FavoriteChoicePanel::slide(bool up, double duration)
{
    const double drop = up ? 0 : 1.5 * (superview() ? superview()->bounds().height() : bounds().height());
    ui::View::animate(duration, [this, drop] { setTransform(gfx::Transform::translation(0, drop)); });
}

void FavoriteChoicePanel::open(int category)
{
    // The category is recorded before reloadChips so the data source reads the new one.
    m_category = category;
    m_form->openPanel(category);
    titlelable()->setText(FavoriteForm::look(category).panelTitle);
    reloadChips();
    slide(true, kOpenSeconds);
}

void FavoriteChoicePanel::cancel()
{
    m_form->cancelPanel();
    slide(false, kCloseSeconds);
}

void FavoriteChoicePanel::confirm()
{
    // The grey never comes back: later openings show over the clear backdrop.
    setBackgroundColor(gfx::Color::clear());
    m_form->confirmPanel();
    slide(false, kCloseSeconds);
    // The strong reference keeps the panel alive through onConfirm, even if the callback drops its
    // last other owner.
    auto protect = fnd::strongRef(this);
    // The callback is copied first, so the call runs to its end even if onConfirm is reassigned
    // inside it.
    if (auto confirmed = onConfirm)
        confirmed();
}

void FavoriteChoicePanel::reloadChips()
{
    collection->reloadData();
    // Reloading clears the selection, so the chosen chips are selected again from the form.
    showChosenChips();
}

void FavoriteChoicePanel::showChosenChips()
{
    std::vector<ui::IndexPath> chosen;
    if (m_category >= 0) {
        const size_t count = m_form->chips(m_category).size();
        for (size_t chip = 0; chip < count; ++chip)
            if (m_form->isChipChosen(m_category, chip))
                chosen.push_back({0, static_cast<long>(chip)});
    }
    collection->setIndexPathsForSelectedItems(chosen);
}

long FavoriteChoicePanel::numberOfItemsInSection(ui::CollectionView&, long)
{
    return m_category < 0 ? 0 : static_cast<long>(m_form->chips(m_category).size());
}

std::shared_ptr<ui::CollectionViewCell> FavoriteChoicePanel::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                    const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<favoriteCell>(view.dequeueReusableCellWithReuseIdentifier(kChipIdentifier, indexPath));
    // A dequeued cell that is not a favoriteCell is answered with a blank cell.
    if (!cell)
        return ui::CollectionViewCell::create();
    const auto& chips = m_form->chips(m_category);
    // A fresh name label is made for every cell handed out; its text is set only when the item
    // lies within the category's chips.
    auto name = CustomLabel::create({0, 0, 70, 30});
    name->setTextFont(14);
    name->setTextAlignment(gfx::TextAlignment::Center);
    name->setNumberOfLines(1);
    name->setBackgroundColor(gfx::Color::clear());
    if (indexPath.item() >= 0 && indexPath.item() < static_cast<long>(chips.size()))
        name->setText(chips[static_cast<size_t>(indexPath.item())].name);
    cell->setNamelable(std::move(name));
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> FavoriteChoicePanel::viewForSupplementaryElementOfKind(
    ui::CollectionView& view, const std::string& kind, const ui::IndexPath& indexPath)
{
    auto header = view.dequeueReusableSupplementaryViewOfKind(kind, kHeaderIdentifier, indexPath);
    // Reused headers are emptied first so buttons and lines do not pile up; the subview list is
    // copied because removing changes it.
    for (const auto& subview : std::vector(header->subviews()))
        subview->removeFromSuperview();
    const double width = view.bounds().width();

    auto cancelButton = headerButton(20, "取消");
    // The buttons capture the panel weakly, so the header does not keep the panel alive.
    cancelButton->addAction([weak = fnd::weakRef(this)](ui::Button&) {
        if (auto self = weak.lock())
            self->cancel();
    });
    header->addSubview(cancelButton);

    titlelable()->setCenter({width / 2, 20});
    header->addSubview(titlelable());

    // The confirm button's right edge sits 20 points from the collection's right: 48 is that inset
    // plus the button's 28-point width.
    auto sureButton = headerButton(width - 48, "确定");
    sureButton->addAction([weak = fnd::weakRef(this)](ui::Button&) {
        if (auto self = weak.lock())
            self->confirm();
    });
    header->addSubview(sureButton);

    // A 1-point line along the header's bottom edge, screenWidth() - 20 wide.
    auto line = ui::View::create({0, kHeaderHeight - 1, screenWidth() - 20, 1});
    line->setBackgroundColor(HouseColors::line);
    header->addSubview(line);
    return header;
}

void FavoriteChoicePanel::didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath)
{
    // Taps are ignored while no category is open.
    if (m_category < 0 || indexPath.item() < 0)
        return;
    const size_t chip = static_cast<size_t>(indexPath.item());
    m_form->toggleChip(m_category, chip);
    // The selection follows the form's answer after the toggle, not the tap itself.
    if (m_form->isChipChosen(m_category, chip))
        view.selectItemAtIndexPath(indexPath);
    else
        view.deselectItemAtIndexPath(indexPath);
}

void FavoriteChoicePanel::touchesEnded(const ui::Touch&)
{
    dismiss();
}

void FavoriteChoicePanel::dismiss()
{
    // Only a raised panel cancels, so a touch on a lowered panel never cancels the form's edit a
    // second time.
    if (isUp())
        cancel();
}
