/*
 * Serves as data source and delegate of one project's detail table. Every question builds a fresh
 * ProjectDetailLayout from the stored variant, model and member count, then turns its answers into
 * heights, cells and header or footer views. setProject swaps in the model, the members and
 * optionally heights measured elsewhere; otherwise textHeights measures them on first use and
 * keeps them until the next setProject. Item, company and team cells are dequeued and cleared
 * before filling. The links cell is made new each time, and its buttons are wired back to down and
 * lianjie through a weak pointer.
 */
#include "Projects/ProjectDetailTable.h"

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/ScreenSize.h"
#include "Foundation/Memory.h"
#include "Projects/ProjectDetailSections.h"
#include "Projects/customview.h"
#include "Projects/projectDetailsMd.h"
#include "Projects/projectIntrolCell.h"
#include "Projects/secondCell.h"
#include "Projects/teamView.h"
#include "Projects/thirdCell.h"
#include "UI/Application.h"
#include "UI/CellHeight.h"

namespace {

// The reuse identifiers of the item rows, by section.
const char* itemsIdentifier(long section)
{
    // Sections 2 and 3 each reuse only their own cells; section 5, and anything else, shares the
    // default identifier.
    switch (section) {
    case 2: return "dsfasf";
    case 3: return "bbbbbbb";
    default: return "dddddd";
    }
}

// The fillers below add new subviews every time, so a dequeued cell passes through clear before
// they run.
std::shared_ptr<thirdCell> clearedCell(ui::TableView& tableView, const std::string& identifier)
{
    auto cell = tableView.dequeueReusableCell<thirdCell>(identifier);
    cell->clear();
    return cell;
}

} // namespace

std::shared_ptr<ProjectDetailTable> ProjectDetailTable::create(const DetailTableVariant& variant)
{
    // The constructor is private, so make_shared cannot reach it. A shared owner is required
    // because makeTableView and linksCell hand out weak_from_this.
    return std::shared_ptr<ProjectDetailTable>(new ProjectDetailTable(variant));
}

std::shared_ptr<ui::TableView> ProjectDetailTable::makeTableView(const gfx::Rect& frame)
{
    auto tableView = ui::TableView::create(frame);
    tableView->setName("tableView");
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setShowsVerticalScrollIndicator(false);
    // The table view gets weak pointers only, so the screen must keep the shared
    // ProjectDetailTable alive as long as its table.
    tableView->setDataSource(weak_from_this());
    tableView->setDelegate(weak_from_this());
    return tableView;
}

void ProjectDetailTable::setProject(std::shared_ptr<const projectDetailsMd> pmd, std::vector<projectMember> jsonArray,
                                    std::optional<DetailTextHeights> textHeights)
{
    m_pmd = std::move(pmd);
    m_jsonArray = std::move(jsonArray);
    // Passing no heights resets the cache, so a new project is measured again rather than shown
    // with the old one's heights.
    m_textHeights = textHeights;
}

const projectDetailsMd& ProjectDetailTable::project() const
{
    // Without a model, callers still get a reference, to a static default model.
    static const projectDetailsMd none;
    return m_pmd ? *m_pmd : none;
}

ProjectDetailLayout ProjectDetailTable::layout() const
{
    // The layout borrows project()'s model, so it is used only within the call that made it.
    return ProjectDetailLayout(m_variant, project(), static_cast<long>(m_jsonArray.size()));
}

const DetailTextHeights& ProjectDetailTable::textHeights()
{
    // The project never changes under the table, so neither do these.
    if (!m_textHeights)
        m_textHeights = layout().measureTextRows();
    return *m_textHeights;
}

void ProjectDetailTable::down(CustomButton&)
{
    ui::Application::shared().openURL(projectDetailsMd::shown(project().iosUrl));
}

void ProjectDetailTable::lianjie(CustomButton&)
{
    ui::Application::shared().openURL(projectDetailsMd::shown(project().url));
}

long ProjectDetailTable::numberOfSectionsInTableView(ui::TableView&)
{
    return layout().numberOfSections();
}

long ProjectDetailTable::numberOfRowsInSection(ui::TableView&, long section)
{
    return layout().numberOfRows(section);
}

double ProjectDetailTable::heightForHeaderInSection(ui::TableView&, long section)
{
    return layout().headerHeight(section);
}

double ProjectDetailTable::heightForFooterInSection(ui::TableView&, long section)
{
    return layout().footerHeight(section);
}

std::shared_ptr<ui::View> ProjectDetailTable::viewForHeaderInSection(ui::TableView&, long section)
{
    std::optional<std::string> title = layout().headerTitle(section);
    return title ? createHeadView(*title) : nullptr;
}

std::shared_ptr<ui::View> ProjectDetailTable::viewForFooterInSection(ui::TableView&, long section)
{
    // A view is made only when the layout gives this section a positive footer height and the
    // screen has supplied a maker.
    if (layout().footerHeight(section) <= 0 || !m_makeFooter)
        return nullptr;
    return m_makeFooter();
}

double ProjectDetailTable::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    const ProjectDetailLayout table = layout();
    switch (table.kindOf(indexPath.section)) {
    case DetailRowKind::Summary:
        // The summary is the only row measured through its cell, filled with the same model as
        // cellForRowAtIndexPath uses.
        return ui::cellHeight<projectIntrolCell>(tableView, "projectIntrolCell", screenWidth(),
                                                 [this](projectIntrolCell& cell) { cell.setPmd(project()); });
    // Text rows come from the cache or from the first measurement; links and team rows are plain
    // arithmetic on the layout.
    case DetailRowKind::Conference: return textHeights().conference;
    case DetailRowKind::Items:
    case DetailRowKind::TitledItems: return textHeights().itemRow(indexPath.section, indexPath.row);
    case DetailRowKind::Links: return table.linksRowHeight();
    case DetailRowKind::Company: return textHeights().company;
    case DetailRowKind::Team: return table.teamRowHeight();
    }
    return 0;
}

std::shared_ptr<ui::TableViewCell> ProjectDetailTable::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                             const ui::IndexPath& indexPath)
{
    switch (layout().kindOf(indexPath.section)) {
    case DetailRowKind::Summary: {
        auto cell = tableView.dequeueReusableCell<projectIntrolCell>("projectIntrolCell");
        cell->setPmd(project());
        return cell;
    }
    case DetailRowKind::Conference: {
        auto cell = tableView.dequeueReusableCell<secondCell>("secondCell");
        cell->setPmd(project());
        return cell;
    }
    case DetailRowKind::Items:
    // Both item kinds share one builder; section 3 only adds a row title on top.
    case DetailRowKind::TitledItems: return itemsCell(tableView, indexPath);
    case DetailRowKind::Links: return linksCell();
    case DetailRowKind::Company: return companyCell(tableView);
    case DetailRowKind::Team: return teamCell(tableView);
    }
    return nullptr;
}

std::shared_ptr<ui::TableViewCell> ProjectDetailTable::itemsCell(ui::TableView& tableView,
                                                                 const ui::IndexPath& indexPath) const
{
    auto cell = clearedCell(tableView, itemsIdentifier(indexPath.section));
    ui::View& content = *cell->contentView();
    const ProjectDetailLayout table = layout();
    if (indexPath.section == 3) {
        // The title sits at y 16, 16 high, inside the 32 points the layout reserves above the
        // items of section 3.
        auto title = CustomLabel::create({17, 16, screenWidth() - 20, 16});
        title->setTextFont(16);
        title->setTextColor(m_variant.rowTitleColor);
        title->setText(ProjectDetailLayout::rowTitle(indexPath.section, indexPath.row));
        content.addSubview(title);
    }
    const std::vector<std::string> items = table.itemsOf(indexPath.section, indexPath.row);
    // Items and frames come from the same itemsOf list, so their sizes match index for index.
    const std::vector<gfx::Rect> frames = table.itemFrames(indexPath.section, indexPath.row);
    for (size_t index = 0; index < items.size(); ++index) {
        auto item = customview::create(frames[index]);
        item->setText(items[index]);
        content.addSubview(item);
    }
    return cell;
}

std::shared_ptr<ui::TableViewCell> ProjectDetailTable::companyCell(ui::TableView& tableView) const
{
    auto cell = clearedCell(tableView, "eeeee");
    // The label is as tall as companyHeight. The row's extra 34 leaves 16 above it and 18 below.
    auto company = CustomLabel::create({16, 16, screenWidth() - 20, layout().companyHeight()});
    company->setTextColor(HouseColors::secondaryText);
    company->setTextFont(14);
    company->setText(projectDetailsMd::shown(project().company));
    cell->contentView()->addSubview(company);
    return cell;
}

std::shared_ptr<ui::TableViewCell> ProjectDetailTable::teamCell(ui::TableView& tableView) const
{
    auto cell = clearedCell(tableView, "ffffff");
    for (size_t index = 0; index < m_jsonArray.size(); ++index) {
        // Members go every 64 points from y 16, 44 high, matching teamRowHeight. Two members land
        // at y 16 and y 80 in a 144-point row.
        auto member = teamView::create({0, 16 + 64.0 * static_cast<double>(index), screenWidth(), 44});
        member->setMember(m_jsonArray[index]);
        cell->contentView()->addSubview(member);
    }
    return cell;
}

std::shared_ptr<ui::TableViewCell> ProjectDetailTable::linksCell()
{
    // A new cell each time: nothing of another project's links can stay in it.
    auto cell = thirdCell::create(ui::TableViewCellStyle::Default, "cccccc");
    const ProjectDetailLayout table = layout();
    // Recorded so number() reports the layout of the links row as last built.
    m_number = table.linksLayout();
    const LinkFrames frames = table.linkFrames();
    ui::View& content = *cell->contentView();
    if (frames.headed)
        content.addSubview(createHeadView("相关链接"));
    // The buttons' targets get a weak pointer to the table; an action arriving after the table is
    // gone has no table to reach.
    std::weak_ptr<ProjectDetailTable> self = weak_from_this();
    if (frames.webButton && frames.webPicture) {
        createURLView(content, *frames.webButton, *frames.webPicture, projectDetailsMd::shown(project().url),
                      projectDetailsMd::shown(project().imageList))
            ->addTarget(self, &ProjectDetailTable::lianjie);
    }
    // The app link is built after the web link, so with both showing it is added last.
    if (frames.appButton && frames.appPicture)
        createAppView(content, *frames.appButton, *frames.appPicture)->addTarget(self, &ProjectDetailTable::down);
    return cell;
}
