#pragma once
#include <string>
#include <vector>
#include "Graphics/Image.h"

// The pictures the image picker offers, standing in for the phone's photo
// library and camera: the window host fills it from a folder of pictures, the
// test host with scripted ones. A camera is there only when someone says so.
// Main thread only.
namespace ui {

class PictureLibrary {
public:
    static PictureLibrary& shared();

    const std::vector<gfx::ImagePtr>& pictures() const { return m_pictures; }
    void setPictures(std::vector<gfx::ImagePtr> pictures) { m_pictures = std::move(pictures); }
    // Replaces the pictures with those in `folder` (PNG, JPEG or SVG, in name
    // order); files that are no picture are skipped. Returns how many it took.
    size_t loadFolder(const std::string& folder);

    bool isCameraAvailable() const { return m_cameraAvailable; }
    void setCameraAvailable(bool available) { m_cameraAvailable = available; }

private:
    std::vector<gfx::ImagePtr> m_pictures;
    bool m_cameraAvailable = false;
};

} // namespace ui
