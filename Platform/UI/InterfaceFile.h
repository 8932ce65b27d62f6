#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>
#include "Foundation/Memory.h"
#include "Foundation/Value.h"
#include "Graphics/Color.h"
#include "UI/TargetAction.h"

// The fixed controls of a screen, described in a small JSON file instead of
// code (the screens that lay themselves out from an interface file):
//
//   {"view": {"backgroundColor": [238, 238, 238]},
//    "controls": [
//      {"kind": "view", "outlet": "centerview", "frame": [0, 180, 375, 260]},
//      {"kind": "textField", "outlet": "phoneNumber", "parent": "centerview",
//       "frame": [20, 20, 335, 44], "placeholder": "请输入手机号", "borderWidth": 1},
//      {"kind": "button", "outlet": "logaction", "parent": "centerview",
//       "frame": [20, 180, 335, 44], "text": "登录", "action": "loginAction:"}]}
//
// Kinds: view, label, button, textField, imageView, scrollView. Optional keys:
// outlet, parent (an earlier control's outlet; the screen's view otherwise),
// frame [x, y, w, h], text, placeholder, picture (a named picture: an image
// view's image or a button's image), backgroundColor/textColor/borderColor
// ([r, g, b], [r, g, b, alpha] or a name of the screen's colours), fontSize, bold, alignment ("left", "center",
// "right"), padding (a text field's inner room at each side), borderWidth,
// cornerRadius, userInteraction, contentSize [w, h],
// action (a button's touch-up-inside, bound by name). Every control is named
// after its outlet, so the driver finds it by that name. A screen builds its
// controls and binds its outlets, each member's class telling what it expects:
//
//   auto binder = file->binder(file->instantiate(*view(), actions));
//   binder.bind("phoneNumber", phoneNumber);  // std::weak_ptr<ui::TextField>
//   binder.bind("logaction", logaction);      // std::weak_ptr<ui::Button>
namespace ui {

class Button;
class View;

class InterfaceFile {
public:
    using Actions = std::map<std::string, std::function<void(Button&)>>;
    using Outlets = std::map<std::string, std::shared_ptr<View>>;
    // The colours a file may name instead of writing them out ("textColor": "text").
    using ColorNames = std::map<std::string, gfx::Color>;

    // The file <resources>/<subsystem>/Interfaces/<name>.json (fnd::Paths::resources()).
    // A missing or malformed file gives nullopt and one log line. A file read
    // once is kept, so a screen made again reads nothing; any thread (launch
    // reads the first screen's file on a background queue).
    [[nodiscard]] static std::optional<InterfaceFile> named(const std::string& subsystem, const std::string& name);
    [[nodiscard]] static std::optional<InterfaceFile> parse(const std::string& text, const std::string& origin);

    // Builds the controls into `root` in file order and binds each button's
    // action from `actions`; an action the screen does not offer is logged and
    // left unbound; a colour name missing from `colors` is logged and left
    // unset. Returns the built views by outlet.
    Outlets instantiate(View& root, const Actions& actions, const ColorNames& colors = {}) const;

    // Sets a screen's outlet members from built controls. Screens hold outlets
    // weakly: the view tree owns the controls.
    class Binder {
    public:
        Binder(Outlets outlets, std::string origin) : m_outlets(std::move(outlets)), m_origin(std::move(origin)) {}

        // Sets `outlet` to the control named `name` if it is a `T`. A name the
        // file lacks, or a control of another class, is logged (naming both
        // classes) and leaves `outlet` empty.
        template <typename T>
        Binder& bind(const std::string& name, std::weak_ptr<T>& outlet)
        {
            static_assert(std::is_base_of_v<View, T>, "an outlet is a view");
            std::shared_ptr<View> view = find(name);
            std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(view);
            if (view && !typed)
                refuse(name, *view, typeid(T));
            outlet = typed;
            return *this;
        }

    private:
        std::shared_ptr<View> find(const std::string& name) const;
        void refuse(const std::string& name, const View& view, const std::type_info& wanted) const;

        Outlets m_outlets;
        std::string m_origin;
    };
    Binder binder(Outlets outlets) const { return Binder(std::move(outlets), m_origin); }

    // A screen's method as a button action; the screen is held weakly, so a
    // screen that has gone gets no call.
    template <typename Screen>
    static std::function<void(Button&)> action(Screen* screen, void (Screen::*method)(Button&))
    {
        return TargetAction<Button>(std::weak_ptr<Screen>(fnd::weakRef(screen)), method);
    }

    std::vector<std::string> outletNames() const;
    std::vector<std::string> actionNames() const;
    // The named pictures the controls show, in file order.
    std::vector<std::string> pictureNames() const;

private:
    explicit InterfaceFile(fnd::Value description, std::string origin);

    fnd::Value m_description;
    std::string m_origin;
};

} // namespace ui
