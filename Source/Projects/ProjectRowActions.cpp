/*
 * The actions of project cards: every card is wired to one shared instance, and each action takes
 * the project id from the control, then finds the row by that id in the list when the reply lands,
 * so a reply for a removed row changes nothing. Collect and "没兴趣" requests are gated per project
 * id, and details opening has one gate for the whole instance. The screen and the list are held
 * weakly, so each entry point first locks the screen and returns if it has gone.
 */
#include "Projects/ProjectRowActions.h"

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/ScreenRequest.h"
#include "Core/ZVUser.h"
#include "Core/helperTool.h"
#include "Foundation/Memory.h"
#include "Projects/ProjectDetailsOpener.h"
#include "Projects/newProjectMd.h"
#include "Services/Analytics.h"
#include "UI/AlertController.h"
#include "UI/TableView.h"
#include "UI/TapGestureRecognizer.h"
#include "UI/ViewController.h"

std::shared_ptr<ProjectRowActions> ProjectRowActions::create(ui::ViewController& screen, Options options)
{
    // The constructor is private and the instance must live in a shared_ptr, because wire() and
    // the actions call weak_from_this() and shared_from_this().
    return std::shared_ptr<ProjectRowActions>(new ProjectRowActions(screen, std::move(options)));
}

ProjectRowActions::ProjectRowActions(ui::ViewController& screen, Options options)
    : m_screen(screen.weak_from_this())
    , m_options(std::move(options))
{
}

void ProjectRowActions::wire(shouyeProjectCell& cell)
{
    std::weak_ptr<ProjectRowActions> self = weak_from_this();
    // The delegate is the weak self, so a card never keeps the actions alive.
    cell.delegate = self;
    // The controls and the view keep one binding per target and method.
    cell.collect->addTarget(self, &ProjectRowActions::collectac);
    cell.collectImage->addTarget(self, &ProjectRowActions::collectac);
    cell.viewlable->addGestureRecognizer(ui::TapGestureRecognizer::create(self, &ProjectRowActions::tapxiangqing));
}

std::shared_ptr<newProjectMd> ProjectRowActions::modelOf(const std::string& projectId) const
{
    std::shared_ptr<ListTable<newProjectMd>> rows = m_rows.lock();
    // Looks the id up in the list's current rows, so a row that moved since the tap is still
    // found; a list that is gone or lacks the id gives nullptr.
    std::optional<long> row = rows ? rows->list().rowOfId(projectId) : std::nullopt;
    return row ? rows->model(*row) : nullptr;
}

void ProjectRowActions::markCollected(const std::string& projectId, bool collected)
{
    std::shared_ptr<ListTable<newProjectMd>> rows = m_rows.lock();
    std::optional<long> row = rows ? rows->list().rowOfId(projectId) : std::nullopt;
    std::shared_ptr<newProjectMd> model = row ? rows->model(*row) : nullptr;
    if (!model)
        return;
    // The model changes first, so a card configured later shows the new state; only a card on
    // screen that is a shouyeProjectCell is also updated directly.
    model->setCollected(collected);
    if (auto* card = dynamic_cast<shouyeProjectCell*>(rows->table().cellForRowAtIndexPath(ui::IndexPath::forRow(*row, 0))))
        card->showCollected(collected);
}

void ProjectRowActions::collectac(CustomButton& sender)
{
    std::shared_ptr<ui::ViewController> screen = m_screen.lock();
    const std::string projectId = sender.projectId;
    // A second tap on the same row while its request is out stops here; another row's id has its
    // own gate.
    if (!screen || !m_collecting.isOpen(projectId))
        return;
    // A true type means the project is collected now and the tap un-collects: "1" is sent then,
    // the empty text otherwise, and on success the row shows the opposite of the old state.
    const bool uncollecting = sender.type;
    // The strong capture keeps the actions alive until the reply arrives, so the row is still
    // marked after the screen has let go of them.
    auto self = shared_from_this();
    ZVUser::collectModifyWithProjectId(projectId, uncollecting ? "1" : "",
        ScreenRequest(*screen).holding(m_collecting.of(projectId)).onSuccess([self, projectId, uncollecting](const fnd::Value&) {
            self->markCollected(projectId, !uncollecting);
            helperTool::showMessage(uncollecting ? "已取消" : "已收藏");
            if (uncollecting && self->m_options.reportsUncollect)
                svc::Analytics::shared().event("collectionProject");
        }));
}

void ProjectRowActions::notInterestWithID(CustomButton& button)
{
    std::shared_ptr<ui::ViewController> screen = m_screen.lock();
    if (!screen)
        return;
    auto alert = ui::AlertController::create("提示", m_options.notInterestedQuestion);
    // The alert's handler holds the actions weakly: if they are gone when 确定 is pressed, nothing
    // is sent.
    std::weak_ptr<ProjectRowActions> self = weak_from_this();
    const std::string projectId = button.projectId;
    alert->addAction({"确定", ui::AlertActionStyle::Default, [self, projectId](const ui::AlertAction&) {
                          if (auto actions = self.lock())
                              actions->sendNotInterested(projectId);
                      }});
    alert->addAction({"取消", ui::AlertActionStyle::Cancel, {}});
    screen->present(alert, true);
}

void ProjectRowActions::sendNotInterested(const std::string& projectId)
{
    std::shared_ptr<ui::ViewController> screen = m_screen.lock();
    // The screen and the row's gate are checked when 确定 is pressed, not when the alert was shown.
    if (!screen || !m_droppingInterest.isOpen(projectId))
        return;
    auto self = shared_from_this();
    ZVUser::addNotInterestedWtihprojectId(projectId, ScreenRequest(*screen).holding(m_droppingInterest.of(projectId)).onSuccess(
        [self, projectId](const fnd::Value&) {
            // The row is removed by id from the list as it is when the reply arrives; if the list
            // is gone, only the message shows.
            if (std::shared_ptr<ListTable<newProjectMd>> rows = self->m_rows.lock())
                rows->removeId(projectId);
            helperTool::showMessage("删除成功");
        }));
}

void ProjectRowActions::tapxiangqing(ui::TapGestureRecognizer& recognizer)
{
    const ui::View* tapped = recognizer.view();
    // The tapped view is walked up to its card; a tap on a view outside any card opens nothing.
    if (const auto* card = tapped ? ui::cellContaining<shouyeProjectCell>(*tapped) : nullptr)
        openDetails(card->projectId());
}

void ProjectRowActions::openDetails(const std::string& projectId)
{
    std::shared_ptr<ui::ViewController> screen = m_screen.lock();
    if (!screen)
        return;
    std::weak_ptr<ProjectRowActions> self = weak_from_this();
    ProjectOpening opening;
    opening.projectId = projectId;
    opening.search = m_options.opensFromSearch;
    // Asked only when the details arrive, from the row's model by id, so a card reused or scrolled
    // away meanwhile gives no stale state; a missing row counts as not collected.
    opening.isCollected = [self, projectId] {
        auto actions = self.lock();
        std::shared_ptr<newProjectMd> model = actions ? actions->modelOf(projectId) : nullptr;
        return model && model->isCollected();
    };
    // The detail screen's changes go through markCollected, so they reach both the model and any
    // visible card.
    opening.collectedChanged = [self, projectId](bool collected) {
        if (auto actions = self.lock())
            actions->markCollected(projectId, collected);
    };
    // m_opening lets one opening run at a time across all rows this instance serves.
    openProjectDetails(*screen, std::move(opening), m_opening);
}
