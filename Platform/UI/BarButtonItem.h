#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "Graphics/Color.h"
#include "Graphics/Image.h"

// A button on a navigation bar: a title, a picture or a view of the screen's
// own, and an action. The action is stored in the item that the screen owns:
// capture the screen weakly in it.
namespace ui {

class View;

class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    using Action = std::function<void(BarButtonItem&)>;

    static std::shared_ptr<BarButtonItem> create(const std::string& title, Action action = {});
    static std::shared_ptr<BarButtonItem> create(gfx::ImagePtr image, Action action = {});
    static std::shared_ptr<BarButtonItem> createWithCustomView(std::shared_ptr<View> view);

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title) { m_title = title; }
    const gfx::ImagePtr& image() const { return m_image; }
    const std::shared_ptr<View>& customView() const { return m_customView; }
    // The bar's tint colour unless set.
    std::optional<gfx::Color> tintColor() const { return m_tintColor; }
    void setTintColor(gfx::Color color) { m_tintColor = color; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    void setAction(Action action) { m_action = std::move(action); }

    // What a tap on the item does; the item stays alive during the call.
    void press();

private:
    BarButtonItem() = default;

    std::string m_title;
    gfx::ImagePtr m_image;
    std::shared_ptr<View> m_customView;
    std::optional<gfx::Color> m_tintColor;
    bool m_enabled = true;
    Action m_action;
};

} // namespace ui
