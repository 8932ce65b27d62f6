/*
 * Offers an action sheet for choosing the camera or the photo library, then presents an editable
 * image picker from the chosen source over `controller`. The sheet's two choices call takePhoto or
 * localPhoto, and both go through presentPicker. presentPicker makes the presenter itself the
 * picker's delegate. Each public method returns at once while `controller` is unset.
 */
#include "Core/PhotoTool.h"

#include "Foundation/Log.h"
#include "UI/AlertController.h"
#include "UI/ImagePickerController.h"

namespace {

void presentPicker(ui::ViewController& presenter, ui::ImagePickerSourceType source)
{
    auto picker = ui::ImagePickerController::create();
    picker->setSourceType(source);
    picker->setAllowsEditing(true);
    // dynamic_pointer_cast gives null when the presenter is not an ImagePickerControllerDelegate.
    picker->setDelegate(std::dynamic_pointer_cast<ui::ImagePickerControllerDelegate>(presenter.shared_from_this()));
    presenter.present(picker, true);
}

} // namespace

std::shared_ptr<PhotoTool> PhotoTool::create()
{
    return std::shared_ptr<PhotoTool>(new PhotoTool());
}

void PhotoTool::phoneMathod()
{
    if (!controller)
        return;
    auto sheet = ui::AlertController::create("请选择", std::nullopt, ui::AlertStyle::ActionSheet);
    // The actions capture a strong reference to the tool, so the tool lives on after its caller
    // lets go of it, for as long as the sheet keeps its actions.
    auto self = shared_from_this();
    sheet->addAction({"打开照相机", ui::AlertActionStyle::Destructive, [self](const ui::AlertAction&) { self->takePhoto(); }});
    sheet->addAction({"从相册中选取", ui::AlertActionStyle::Destructive, [self](const ui::AlertAction&) { self->localPhoto(); }});
    sheet->addAction({"取消", ui::AlertActionStyle::Cancel, {}});
    controller->present(sheet, true);
}

void PhotoTool::takePhoto()
{
    if (!controller)
        return;
    // When no camera is available, the code falls through to a log line and an alert, and no
    // picker is shown.
    if (ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera)) {
        presentPicker(*controller, ui::ImagePickerSourceType::Camera);
        return;
    }
    fnd::log("该设备无摄像头");
    auto alert = ui::AlertController::create("提示", "该设备无摄像头");
    alert->addAction({"确认", ui::AlertActionStyle::Destructive, {}});
    alert->addAction({"返回", ui::AlertActionStyle::Cancel, {}});
    controller->present(alert, true);
}

void PhotoTool::localPhoto()
{
    if (controller)
        presentPicker(*controller, ui::ImagePickerSourceType::PhotoLibrary);
}
