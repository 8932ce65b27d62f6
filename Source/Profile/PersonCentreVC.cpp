/*
 * Drives a personal centre tab from a PersonCentreRole: its sections of rows fill the table, and
 * its flags decide how the bars and the personal-information push behave. viewDidLoad adds the
 * table first and the red header after it, so the header with portrait, arrow and nickname lies
 * over the table's top. Tapping the portrait or arrow opens the personal-information screen, whose
 * block hands back a new portrait. A row tap builds that row's screen and pushes it with the tab
 * bar hidden, and viewWillAppear shows the tab bar again on return.
 */
#include "Profile/PersonCentreVC.h"

#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/NavigationBarLook.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Core/helperTool.h"
#include "Core/personLog.h"
#include "Foundation/Memory.h"
#include "Graphics/GlyphPreparation.h"
#include "Graphics/Image.h"
#include "Profile/ProfileNavigation.h"
#include "Profile/perseonInformationVc.h"
#include "Profile/setUpVc.h"
#include "UI/BarButtonItem.h"
#include "UI/ImageView.h"
#include "UI/Screen.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/TapGestureRecognizer.h"

namespace {

constexpr const char* kCellIdentifier = "zorvinjinrongcell";
constexpr double kHeaderHeight = 160;
constexpr double kSectionGap = 10;
constexpr double kRowTextSize = 16;
// The header covers only the first section's gap, so every row shows whole.
constexpr double kTableTop = kHeaderHeight - kSectionGap;
constexpr double kPortraitSide = 60;
// The portrait spans 80 - 30 = 50 to 110 vertically, and the nickname's position is measured from
// that bottom edge.
constexpr double kPortraitCentreY = 80;
// Tags by which a reused cell's icon and text label are found again.
constexpr long kIconTag = 1;
constexpr long kTextTag = 2;

} // namespace

PersonCentreVC::PersonCentreVC(PersonCentreRole role)
    : m_role(std::move(role))
{
    // Set in the constructor, so the tab bar shows this title and these pictures before the
    // screen's view loads.
    tabBarItem().setTitle("我的");
    tabBarItem().setImage(gfx::imageNamed("我的"));
    tabBarItem().setSelectedImage(gfx::imageNamed("我的点击"));
    preparePictures();
}

void PersonCentreVC::preparePictures() const
{
    // Made with the tab bar: its first showing finds its pictures decoded
    // and its rows' glyphs drawn in the background.
    std::vector<std::string> names = {"团队头像", "我的进入箭头", "我的进入箭头-拷贝"};
    std::vector<std::string> texts;
    // Every row's icon joins the picture names, and every row's text joins the glyphs to prepare.
    for (const std::vector<PersonCentreRow>& section : m_role.sections) {
        for (const PersonCentreRow& row : section) {
            names.push_back(row.icon);
            texts.push_back(row.text);
        }
    }
    gfx::preparePicturesNamed(std::move(names));
    gfx::prepareGlyphs({{gfx::Font::system(kRowTextSize), std::move(texts)}}, ui::Screen::main().scale(), {});
    perseonInformationVc::prepareGlyphs();
    setUpVc::prepareGlyphs();
}

void PersonCentreVC::viewDidLoad()
{
    paintNavigationBar(navigationController());
    if (ui::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
    // Screens pushed from here get a back button with an empty title.
    navigationItem().setBackBarButtonItem(ui::BarButtonItem::create(""));
    // Roles that manage their own bars show the tab bar at load. viewWillAppear shows it on every
    // appearance anyway.
    if (m_role.managesOwnBars)
        setTabBarHidden(*this, false);
    // The table goes in before buildHeader, so the header, added later, covers the table's first
    // 10-point gap.
    view()->addSubview(tableView());
    buildHeader();
    view()->setBackgroundColor(HouseColors::listBackground);
}

void PersonCentreVC::viewWillAppear(bool)
{
    // Pushes from this screen hide the tab bar, so coming back shows it again. The navigation bar
    // is hidden again only for roles that manage their own bars.
    setTabBarHidden(*this, false);
    if (m_role.managesOwnBars)
        if (ui::NavigationController* navigation = navigationController())
            navigation->setNavigationBarHidden(true, false);
}

std::shared_ptr<ui::TableView> PersonCentreVC::tableView()
{
    if (!m_tableView) {
        m_tableView = ui::TableView::create({0, kTableTop, screenWidth(), m_role.tableHeight});
        m_tableView->setName("tableView");
        m_tableView->setBackgroundColor(gfx::Color::clear());
        // Scrolling is off, so the role's tableHeight has to hold every row.
        m_tableView->setScrollEnabled(false);
        m_tableView->setTableFooterView(ui::View::create());
        // Data source and delegate take weak references, so the table does not own this screen.
        m_tableView->setDataSource(fnd::weakRef(this));
        m_tableView->setDelegate(fnd::weakRef(this));
    }
    return m_tableView;
}

void PersonCentreVC::buildHeader()
{
    const double width = screenWidth();
    auto header = ui::View::create({0, 0, width, kHeaderHeight});
    header->setBackgroundColor(HouseColors::themeRed);
    view()->addSubview(header);

    // The user may be null; the header then shows the default portrait and an empty nickname.
    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    headImage = ui::ImageView::create({(width - kPortraitSide) / 2, kPortraitCentreY - kPortraitSide / 2,
                                       kPortraitSide, kPortraitSide});
    headImage->setName("headImage");
    // A corner radius of half the side, with clipping, shows the 60-point portrait as a circle.
    headImage->setCornerRadius(kPortraitSide / 2);
    headImage->setClipsToBounds(true);
    if (user && !user->tinyHeadPortrait.empty())
        headImage->setImageWithURL(user->tinyHeadPortrait);
    else
        headImage->setImage(gfx::imageNamed("团队头像"));
    headImage->setUserInteractionEnabled(true);
    view()->addSubview(headImage);

    auto arrow = ui::ImageView::createNamed("我的进入箭头-拷贝", {width - 32, kPortraitCentreY, 16, 16});
    arrow->setName("headArrow");
    arrow->setUserInteractionEnabled(true);
    view()->addSubview(arrow);
    // The same tap action goes on the portrait and the arrow. It holds this screen weakly and does
    // nothing once the screen is gone.
    for (ui::ImageView* tappable : {headImage.get(), arrow.get()})
        tappable->addGestureRecognizer(ui::TapGestureRecognizer::create([weak = fnd::weakRef(this)](auto&) {
            if (auto self = weak.lock())
                self->openPersonalInformation();
        }));

    // Centred 15 points below the portrait; a longer nickname does not fit.
    name = CustomLabel::create({(width - 100) / 2, headImage->frame().maxY() + 15 - 10, 100, 20});
    // The label's top is 110 + 15 - 10 = 115, so the centre of its 20-point height sits at 125, 15
    // below the portrait's bottom.
    name->setName("name");
    name->setTextColorWithR(255, 255, 255, 1);
    name->setTextFont(14);
    name->setTextAlignment(gfx::TextAlignment::Center);
    name->setText(user ? user->nickname : std::string());
    view()->addSubview(name);
}

void PersonCentreVC::openPersonalInformation()
{
    ui::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto information = perseonInformationVc::create();
    // An informationNum of 0 leaves the information screen's own number as it is.
    if (m_role.informationNum != 0)
        information->setNum(m_role.informationNum);
    // The header's current portrait goes along. Without a header image, nullptr is passed.
    information->setImagehead(headImage ? headImage->image() : nullptr);
    information->setBlock([weak = fnd::weakRef(this)](const gfx::ImagePtr& portrait) {
        auto self = weak.lock();
        if (!self)
            return;
        // Nothing handed back (no picture yet) keeps the portrait the header shows.
        if (portrait && self->headImage)
            self->headImage->setImage(portrait);
        helperTool::showMessage("修改成功");
    });
    // Only an unanimated push hides the tab bar here; an animated push leaves it shown.
    if (!m_role.pushesInformationAnimated)
        setTabBarHidden(*this, true);
    navigation->push(information, m_role.pushesInformationAnimated);
}

const PersonCentreRow* PersonCentreVC::rowAt(const ui::IndexPath& indexPath) const
{
    // Returns nullptr for any section or row outside the role's lists. The table methods treat
    // that as nothing to show or open.
    if (indexPath.section < 0 || indexPath.section >= static_cast<long>(m_role.sections.size()))
        return nullptr;
    const auto& rows = m_role.sections[static_cast<size_t>(indexPath.section)];
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(rows.size()))
        return nullptr;
    return &rows[static_cast<size_t>(indexPath.row)];
}

long PersonCentreVC::numberOfSectionsInTableView(ui::TableView&)
{
    return static_cast<long>(m_role.sections.size());
}

long PersonCentreVC::numberOfRowsInSection(ui::TableView&, long section)
{
    // A section outside the role's list has no rows.
    if (section < 0 || section >= static_cast<long>(m_role.sections.size()))
        return 0;
    return static_cast<long>(m_role.sections[static_cast<size_t>(section)].size());
}

double PersonCentreVC::heightForHeaderInSection(ui::TableView&, long)
{
    return kSectionGap;
}

std::shared_ptr<ui::TableViewCell> PersonCentreVC::cellForRowAtIndexPath(ui::TableView& table,
                                                                         const ui::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCell<ui::TableViewCell>(kCellIdentifier);
    const PersonCentreRow* row = rowAt(indexPath);
    // With no row at that index, the dequeued cell goes back unconfigured, keeping whatever a
    // previous use left in it.
    if (!row)
        return cell;
    // A reused cell keeps its two views; each configuration sets both.
    auto* icon = dynamic_cast<ui::ImageView*>(cell->contentView()->viewWithTag(kIconTag));
    if (!icon) {
        auto made = ui::ImageView::create({16, 10, 24, 24});
        made->setTag(kIconTag);
        cell->contentView()->addSubview(made);
        icon = made.get();
    }
    icon->setImage(gfx::imageNamed(row->icon));
    auto* text = dynamic_cast<ui::Label*>(cell->contentView()->viewWithTag(kTextTag));
    if (!text) {
        // The text label's width is a share of the screen: a share of 0.5 on a 375-point screen
        // gives 187.5 points.
        auto made = ui::Label::create({60, 14, screenWidth() * m_role.textWidthShare, 16});
        made->setTag(kTextTag);
        made->setFont(gfx::Font::system(kRowTextSize));
        made->setTextColor(HouseColors::text);
        cell->contentView()->addSubview(made);
        text = made.get();
    }
    text->setText(row->text);
    // A new arrow accessory is made on every configuration, replacing the one a reused cell
    // carried.
    cell->setAccessoryView(ui::ImageView::createNamed("我的进入箭头", {0, 0, 24, 24}));
    return cell;
}

void PersonCentreVC::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath)
{
    // The row is deselected first, so even a tap that opens nothing leaves no row highlighted.
    table.deselectRowAtIndexPath(indexPath, true);
    const PersonCentreRow* row = rowAt(indexPath);
    ui::NavigationController* navigation = navigationController();
    // Nothing opens for a row with no makeScreen, for a screen outside a navigation controller, or
    // for a maker that returns null.
    if (!row || !row->makeScreen || !navigation)
        return;
    std::shared_ptr<ui::ViewController> screen = row->makeScreen();
    if (!screen)
        return;
    // The tab bar is hidden before the unanimated push, and viewWillAppear shows it again when
    // this screen returns.
    setTabBarHidden(*this, true);
    navigation->push(std::move(screen), false);
}
