/*
 * Builds a status page entirely in code. viewDidLoad adds five views, each made by its getter on
 * first call. Each getter places its view from the frame of the one above it, so calling any
 * getter first builds all the views above it. The table always has five rows and fills them from
 * pdModel, reading an empty personDetail in place of a null one. The return button presents a new
 * loginVC.
 */
#include "Core/reviewVC.h"

#include <algorithm>
#include <vector>
#include "Core/ScreenSize.h"
#include "Core/loginVC.h"
#include "Core/personDetail.h"
#include "Core/timeTool.h"
#include "Foundation/Memory.h"
#include "Graphics/TextLayout.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/TableView.h"
#include "UI/TableViewCell.h"

namespace {

// The notice is shown in notifylable; calculateheight measures it for the label's frame.
constexpr const char* kNotice = "您的认证已经提交,工作人员正在审核,审核过程中可能电话联系您";
// Used both as the table's row height and as the height of the labels in each cell.
constexpr double kRowHeight = 50;
// The table's row count, and also the size of the rows array in cellForRowAtIndexPath.
constexpr long kRowCount = 5;
constexpr gfx::Color kBorderGrey = gfx::Color::gray();

// The shared look of the notice, time and status labels: any number of lines, wrapped at words, in
// a 15-point font.
std::shared_ptr<ui::Label> multiLineLabel(gfx::Color background)
{
    auto label = ui::Label::create();
    label->setNumberOfLines(0);
    label->setLineBreakMode(gfx::LineBreak::WordWrap);
    label->setFont(gfx::Font::system(15));
    label->setBackgroundColor(background);
    return label;
}

void outline(ui::View& view)
{
    view.setBorderWidth(0.5);
    view.setBorderColor(kBorderGrey);
}

// Only 1, 2 and 3 have texts. Any other value, including the 0 used when pdModel is null, gives an
// empty label.
std::string statusText(long checkStatus)
{
    switch (checkStatus) {
    case 1:
        return "正在审核中";
    case 2:
        return "通过审核";
    case 3:
        return "审核未通过";
    default:
        return "";
    }
}

} // namespace

std::shared_ptr<reviewVC> reviewVC::create()
{
    return std::shared_ptr<reviewVC>(new reviewVC());
}

// Starts non-null, but the field is public and can be set to null, so every reader checks it.
reviewVC::reviewVC()
    : pdModel(std::make_shared<personDetail>())
{
}

double reviewVC::calculateheight(const std::string& text)
{
    // The wrap width is the screen width less 40; on a screen 375 wide, text wraps at 335.
    return gfx::measure(text, {gfx::Font::system(17)}, screenBounds().width() - 40, 1000).size.height;
}

void reviewVC::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    setTitle("投资人认证");
    // The views are added from top to bottom. The getters would build their predecessors anyway,
    // so this order affects only stacking.
    view()->addSubview(notifylable());
    view()->addSubview(timelable());
    view()->addSubview(statuelable());
    view()->addSubview(tableview());
    view()->addSubview(logAction());
}

const std::shared_ptr<ui::Label>& reviewVC::notifylable()
{
    if (!m_notifylable) {
        m_notifylable = multiLineLabel(gfx::Color::orange());
        m_notifylable->setTextAlignment(gfx::TextAlignment::Center);
        m_notifylable->setText(kNotice);
        // The frame starts 20 points down and is 20 taller than the text. For example, a measured
        // 40 gives a height of 60, with the bottom at 80.
        m_notifylable->setFrame({0, 20, screenBounds().width(), calculateheight(kNotice) + 20});
    }
    return m_notifylable;
}

const std::shared_ptr<ui::Label>& reviewVC::timelable()
{
    if (!m_timelable) {
        const personDetail empty;
        // With pdModel null, the time comes from a default-constructed personDetail.
        const personDetail& application = pdModel ? *pdModel : empty;
        std::string text = timeTool::timechange(fnd::Value(application.regTime)) + " 提交资料";
        m_timelable = multiLineLabel(gfx::Color::brown());
        outline(*m_timelable);
        m_timelable->setText(text);
        // Fills the left half of the screen, starting at the notice's bottom edge.
        m_timelable->setFrame({0, notifylable()->frame().maxY(), screenBounds().width() / 2, calculateheight(text) + 30});
    }
    return m_timelable;
}

const std::shared_ptr<ui::Label>& reviewVC::statuelable()
{
    if (!m_statuelable) {
        m_statuelable = multiLineLabel(gfx::Color::green());
        outline(*m_statuelable);
        m_statuelable->setTextAlignment(gfx::TextAlignment::Center);
        m_statuelable->setText(statusText(pdModel ? pdModel->checkStatus : 0));
        gfx::Rect left = timelable()->frame();
        // The same size as the time label, at the same y and starting at its right edge, so the
        // two labels split the row.
        m_statuelable->setFrame({left.maxX(), left.y(), left.width(), left.height()});
    }
    return m_statuelable;
}

const std::shared_ptr<ui::TableView>& reviewVC::tableview()
{
    if (!m_tableview) {
        gfx::Rect screen = screenBounds();
        // Placed 30 points below the time label and half the screen tall.
        m_tableview = ui::TableView::create({0, timelable()->frame().maxY() + 30, screen.width(), screen.height() / 2});
        m_tableview->setScrollEnabled(false);
        m_tableview->setRowHeight(kRowHeight);
        m_tableview->setDataSource(fnd::weakRef(this));
        m_tableview->setDelegate(fnd::weakRef(this));
    }
    return m_tableview;
}

const std::shared_ptr<ui::Button>& reviewVC::logAction()
{
    if (!m_logAction) {
        double width = screenBounds().width();
        m_logAction = ui::Button::create(ui::ButtonType::Custom,
                                         {7 * width / 16, tableview()->frame().maxY() + 10, width / 8, 40});
        m_logAction->setBackgroundColor(gfx::Color::blue());
        m_logAction->setTitle("返回");
        m_logAction->setTitleColor(gfx::Color::black());
        m_logAction->titleLabel().setFont(gfx::Font::system(15));
        // Captured weakly because the screen owns the button, and a strong capture in the button's
        // own action would keep the screen alive.
        std::weak_ptr<reviewVC> weakSelf = fnd::weakRef(this);
        m_logAction->addAction([weakSelf](ui::Button&) {
            if (auto self = weakSelf.lock())
                self->backToSignIn();
        });
    }
    return m_logAction;
}

void reviewVC::backToSignIn()
{
    // Presents a new sign-in screen instead of returning to an existing one.
    present(loginVC::create(), true);
}

long reviewVC::numberOfRowsInSection(ui::TableView&, long)
{
    return kRowCount;
}

std::shared_ptr<ui::TableViewCell> reviewVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath)
{
    static constexpr const char* kIdentifier = "reviewCell";
    // A reused cell may still carry views from an earlier row; they are cleared next.
    std::shared_ptr<ui::TableViewCell> cell = tableView.dequeueReusableCellWithIdentifier(kIdentifier);
    if (!cell)
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kIdentifier);
    // The list is copied first, because removeFromSuperview changes the list being walked.
    for (const auto& subview : std::vector(cell->contentView()->subviews()))
        subview->removeFromSuperview();
    cell->setBackgroundColor(gfx::Color::red());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    const personDetail empty;
    const personDetail& application = pdModel ? *pdModel : empty;
    // Pointers into `application`, which lives until this function returns; they are read only
    // before then.
    const std::pair<const char*, const std::string*> rows[kRowCount] = {
        {"姓名", &application.nickname}, {"机构", &application.organization}, {"职位", &application.position},
        {"电话", &application.account}, {"微信", &application.weixin}};
    // The row index is clamped, so row 7 reads entry 4 and row -1 reads entry 0.
    const auto& [caption, value] = rows[std::clamp<long>(indexPath.row, 0, kRowCount - 1)];
    double width = screenBounds().width();

    auto square = ui::ImageView::create({5, 5, 40, 40});
    square->setBackgroundColor(gfx::Color::orange());
    auto captionLabel = ui::Label::create({95, 0, 50, kRowHeight});
    // The value label runs from x 160 to the right edge of the screen.
    auto valueLabel = ui::Label::create({160, 0, width - 160, kRowHeight});
    captionLabel->setText(caption);
    valueLabel->setText(*value);
    for (const auto& label : {captionLabel, valueLabel}) {
        label->setBackgroundColor(gfx::Color::orange());
        label->setFont(gfx::Font::system(15));
    }
    cell->contentView()->addSubview(square);
    cell->contentView()->addSubview(captionLabel);
    cell->contentView()->addSubview(valueLabel);
    return cell;
}
