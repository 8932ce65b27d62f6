#pragma once
#include <memory>

namespace ui {
class ViewController;
}

// The sheet that offers the camera or the photo library for a business card.
// `controller` presents the sheet and the picker and hears the picker's
// choice, so it must also be a ui::ImagePickerControllerDelegate. The sheet's
// two choices hold the tool, which lives until the sheet is gone.
class PhotoTool : public std::enable_shared_from_this<PhotoTool> {
public:
    static std::shared_ptr<PhotoTool> create();

    // "请选择": "打开照相机", "从相册中选取", "取消".
    void phoneMathod();
    // The camera, or the no-camera alert on a device without one.
    void takePhoto();
    void localPhoto();

    std::shared_ptr<ui::ViewController> controller;

private:
    PhotoTool() = default;
};
