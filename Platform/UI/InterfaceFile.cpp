/*
 * Reads screen descriptions from JSON files under the resources folder and builds views from them.
 * named() looks in a process-wide, mutex-guarded cache keyed by path, and on a miss reads the file
 * and hands the text to parse(); the cache is cleared on process reset. instantiate() walks the
 * "controls" array in file order. For each control it creates the view for its kind, applies the
 * properties shared by every view, then those of the kind, binds a button's action by name, adds
 * the view under its parent outlet or the root, and records it by outlet. Binder reports missing
 * or mistyped outlets through the log.
 */
#include "UI/InterfaceFile.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include "Foundation/Log.h"
#include "Foundation/Paths.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/TypeName.h"
#include "Graphics/Image.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"
#include "UI/TextField.h"

namespace ui {

namespace {

// The descriptions of the files read so far, by path.
class KeptFiles {
public:
    // Function-local statics create the cache and register its reset hook once, on first use. The
    // hook clears the descriptions under the same mutex, so later named() calls read the files
    // again.
    static KeptFiles& shared()
    {
        static KeptFiles files;
        [[maybe_unused]] static const bool registered = fnd::ProcessReset::add("interface files", [] {
            std::lock_guard lock(files.m_mutex);
            files.m_descriptions.clear();
        });
        return files;
    }
    std::optional<fnd::Value> find(const std::string& path)
    {
        std::lock_guard lock(m_mutex);
        auto found = m_descriptions.find(path);
        // Returns a copy of the kept description, so the caller holds it outside the lock.
        return found == m_descriptions.end() ? std::nullopt : std::optional<fnd::Value>(found->second);
    }
    void keep(const std::string& path, const fnd::Value& description)
    {
        std::lock_guard lock(m_mutex);
        // emplace leaves an existing entry alone: if two threads read the same path at once, the
        // first description kept stays, and the second thread only returns its own copy.
        m_descriptions.emplace(path, description);
    }

private:
    std::mutex m_mutex;
    std::map<std::string, fnd::Value> m_descriptions;
};

// A colour written out, [r, g, b] or [r, g, b, alpha], or named from `names`.
std::optional<gfx::Color> colorFrom(const fnd::Value& value, const InterfaceFile::ColorNames& names,
                                    const std::string& origin)
{
    // A string is a colour name. A name missing from `names` is logged and gives nullopt, so the
    // property stays unset.
    if (value.is_string()) {
        auto named = names.find(value.get<std::string>());
        if (named != names.end())
            return named->second;
        fnd::log("interface file " + origin + ": no colour named \"" + value.get<std::string>() + "\"");
        return std::nullopt;
    }
    // Anything that is neither a string nor an array of at least three entries gives nullopt
    // without a log line. Entries after the fourth are ignored, and alpha defaults to 1, so [238,
    // 238, 238] is rgb(238, 238, 238) at alpha 1.
    if (!value.is_array() || value.size() < 3)
        return std::nullopt;
    double alpha = value.size() > 3 ? fnd::doubleValue(value[3]) : 1.0;
    return gfx::Color::rgb(static_cast<int>(fnd::intValue(value[0])), static_cast<int>(fnd::intValue(value[1])),
                           static_cast<int>(fnd::intValue(value[2])), alpha);
}

gfx::Rect rectFrom(const fnd::Value& value)
{
    // Anything other than exactly four entries gives a default-constructed Rect.
    if (!value.is_array() || value.size() != 4)
        return {};
    return {fnd::doubleValue(value[0]), fnd::doubleValue(value[1]), fnd::doubleValue(value[2]), fnd::doubleValue(value[3])};
}

gfx::TextAlignment alignmentFrom(const fnd::Value& value)
{
    // Any other text, the empty text included, gives Left.
    std::string text = fnd::displayText(value);
    if (text == "center")
        return gfx::TextAlignment::Center;
    if (text == "right")
        return gfx::TextAlignment::Right;
    return gfx::TextAlignment::Left;
}

// An unknown kind gives nullptr, which instantiate() logs and skips. Buttons are always of the
// Custom type.
std::shared_ptr<View> makeControl(const std::string& kind, const gfx::Rect& frame)
{
    if (kind == "view")
        return View::create(frame);
    if (kind == "label")
        return Label::create(frame);
    if (kind == "button")
        return Button::create(ButtonType::Custom, frame);
    if (kind == "textField")
        return TextField::create(frame);
    if (kind == "imageView")
        return ImageView::create(frame);
    if (kind == "scrollView")
        return ScrollView::create(frame);
    return nullptr;
}

// Text, colours and pictures of the control's own kind.
void applyContent(View& view, const fnd::Value& control, const InterfaceFile::ColorNames& colors,
                  const std::string& origin)
{
    const fnd::Value& text = fnd::at(control, "text");
    std::optional<gfx::Color> textColor = colorFrom(fnd::at(control, "textColor"), colors, origin);
    const fnd::Value& fontSize = fnd::at(control, "fontSize");
    // The font is built once for all kinds but applied only where "fontSize" is not null, so
    // "bold" alone changes nothing.
    gfx::Font font = fnd::boolValue(fnd::at(control, "bold")) ? gfx::Font::boldSystem(fnd::doubleValue(fontSize))
                                                               : gfx::Font::system(fnd::doubleValue(fontSize));
    const fnd::Value& picture = fnd::at(control, "picture");

    // The first class that matches wins, and each branch reads only the keys of its kind; the keys
    // of other kinds are ignored.
    if (auto* label = dynamic_cast<Label*>(&view)) {
        label->setText(fnd::displayText(text));
        if (textColor)
            label->setTextColor(*textColor);
        if (!fontSize.is_null())
            label->setFont(font);
        // A label's alignment is always set, so a control with no "alignment" gets Left. A text
        // field, below, keeps its own alignment in that case.
        label->setTextAlignment(alignmentFrom(fnd::at(control, "alignment")));
    } else if (auto* button = dynamic_cast<Button*>(&view)) {
        button->setTitle(fnd::displayText(text));
        if (textColor)
            button->setTitleColor(*textColor);
        if (!fontSize.is_null())
            button->titleLabel().setFont(font);
        if (!picture.is_null())
            button->setImage(gfx::imageNamed(fnd::displayText(picture)));
    } else if (auto* field = dynamic_cast<TextField*>(&view)) {
        field->setText(fnd::displayText(text));
        // The placeholder is always set, from whatever displayText gives for the key.
        field->setPlaceholder(fnd::displayText(fnd::at(control, "placeholder")));
        if (textColor)
            field->setTextColor(*textColor);
        if (!fontSize.is_null())
            field->setFont(font);
        if (const fnd::Value& alignment = fnd::at(control, "alignment"); !alignment.is_null())
            field->setTextAlignment(alignmentFrom(alignment));
        if (const fnd::Value& padding = fnd::at(control, "padding"); !padding.is_null())
            field->setHorizontalPadding(fnd::doubleValue(padding));
    } else if (auto* image = dynamic_cast<ImageView*>(&view)) {
        if (!picture.is_null())
            image->setImage(gfx::imageNamed(fnd::displayText(picture)));
    } else if (auto* scroll = dynamic_cast<ScrollView*>(&view)) {
        const fnd::Value& size = fnd::at(control, "contentSize");
        // "contentSize" is used only with exactly two entries.
        if (size.is_array() && size.size() == 2)
            scroll->setContentSize({fnd::doubleValue(size[0]), fnd::doubleValue(size[1])});
    }
}

// Properties every kind shares. They are applied before applyContent, so a kind's own setters run
// last.
void applyLook(View& view, const fnd::Value& control, const InterfaceFile::ColorNames& colors,
               const std::string& origin)
{
    if (auto color = colorFrom(fnd::at(control, "backgroundColor"), colors, origin))
        view.setBackgroundColor(*color);
    if (auto color = colorFrom(fnd::at(control, "borderColor"), colors, origin))
        view.setBorderColor(*color);
    if (const fnd::Value& width = fnd::at(control, "borderWidth"); !width.is_null())
        view.setBorderWidth(fnd::doubleValue(width));
    if (const fnd::Value& radius = fnd::at(control, "cornerRadius"); !radius.is_null()) {
        view.setCornerRadius(fnd::doubleValue(radius));
        // A corner radius also turns on clipping, so the view's content is cut to the rounded
        // corners.
        view.setClipsToBounds(true);
    }
    if (const fnd::Value& interaction = fnd::at(control, "userInteraction"); !interaction.is_null())
        view.setUserInteractionEnabled(fnd::boolValue(interaction));
}

} // namespace

// The constructor is private, and both named() and parse() build instances only from descriptions
// that passed parse()'s check, so every instance has a "controls" array.
InterfaceFile::InterfaceFile(fnd::Value description, std::string origin)
    : m_description(std::move(description))
    , m_origin(std::move(origin))
{
}

std::optional<InterfaceFile> InterfaceFile::named(const std::string& subsystem, const std::string& name)
{
    // For example, subsystem "Login" and name "Main" give <resources>/Login/Interfaces/Main.json.
    std::string path = fnd::Paths::resources() + "/" + subsystem + "/Interfaces/" + name + ".json";
    if (std::optional<fnd::Value> kept = KeptFiles::shared().find(path))
        return InterfaceFile(std::move(*kept), path);
    // Opened in binary mode, so the bytes reach the JSON parser unchanged.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        fnd::log("interface file missing: " + path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::optional<InterfaceFile> read = parse(text.str(), path);
    // Only a file that parsed is kept. A missing or unreadable file is tried again on every call.
    if (read)
        KeptFiles::shared().keep(path, read->m_description);
    return read;
}

std::optional<InterfaceFile> InterfaceFile::parse(const std::string& text, const std::string& origin)
{
    std::optional<fnd::Value> description = fnd::parseJSON(text);
    // The description must have a "controls" array, which instantiate() and the name lists
    // iterate; otherwise there is one log line and nullopt.
    if (!description || !fnd::isArray(fnd::at(*description, "controls"))) {
        fnd::log("interface file unreadable: " + origin);
        return std::nullopt;
    }
    return InterfaceFile(std::move(*description), origin);
}

InterfaceFile::Outlets InterfaceFile::instantiate(View& root, const Actions& actions, const ColorNames& colors) const
{
    if (auto color = colorFrom(fnd::at(m_description, "view", "backgroundColor"), colors, m_origin))
        root.setBackgroundColor(*color);

    Outlets outlets;
    // Order matters: a "parent" is found only among the outlets of earlier controls.
    for (const fnd::Value& control : fnd::at(m_description, "controls")) {
        std::string kind = fnd::displayText(fnd::at(control, "kind"));
        std::shared_ptr<View> view = makeControl(kind, rectFrom(fnd::at(control, "frame")));
        if (!view) {
            fnd::log("interface file " + m_origin + ": unknown kind \"" + kind + "\"");
            continue;
        }
        applyLook(*view, control, colors, m_origin);
        applyContent(*view, control, colors, m_origin);

        std::string action = fnd::displayText(fnd::at(control, "action"));
        // An action is bound only on a button with a non-empty action name; an action on another
        // kind is ignored without a log line.
        if (auto button = std::dynamic_pointer_cast<Button>(view); button && !action.empty()) {
            auto bound = actions.find(action);
            if (bound != actions.end())
                button->addAction(bound->second);
            else
                fnd::log("interface file " + m_origin + ": the screen has no action " + action);
        }

        std::string parentName = fnd::displayText(fnd::at(control, "parent"));
        auto parent = outlets.find(parentName);
        // A missing parent, an unknown one, or one declared later puts the view in `root`, without
        // a log line.
        View& container = parent != outlets.end() ? *parent->second : root;
        container.addSubview(view);

        std::string outlet = fnd::displayText(fnd::at(control, "outlet"));
        if (!outlet.empty()) {
            view->setName(outlet);
            // With a repeated outlet name, both views go into the tree, but the map keeps the
            // later one.
            outlets[outlet] = view;
        }
    }
    return outlets;
}

std::shared_ptr<View> InterfaceFile::Binder::find(const std::string& name) const
{
    auto found = m_outlets.find(name);
    if (found != m_outlets.end())
        return found->second;
    fnd::log("interface file " + m_origin + ": no outlet \"" + name + "\"");
    return nullptr;
}

void InterfaceFile::Binder::refuse(const std::string& name, const View& view, const std::type_info& wanted) const
{
    // typeid on a View reference gives the dynamic class, so the log names the control's real
    // class.
    fnd::log("interface file " + m_origin + ": outlet \"" + name + "\" is a " + fnd::typeName(typeid(view))
             + ", not the " + fnd::typeName(wanted) + " the screen expects; left unbound");
}

std::vector<std::string> InterfaceFile::outletNames() const
{
    std::vector<std::string> names;
    // In file order. Repeated names are kept and empty ones are skipped; the two lists below do
    // the same.
    for (const fnd::Value& control : fnd::at(m_description, "controls"))
        if (std::string outlet = fnd::displayText(fnd::at(control, "outlet")); !outlet.empty())
            names.push_back(outlet);
    return names;
}

std::vector<std::string> InterfaceFile::pictureNames() const
{
    std::vector<std::string> names;
    for (const fnd::Value& control : fnd::at(m_description, "controls"))
        if (std::string picture = fnd::displayText(fnd::at(control, "picture")); !picture.empty())
            names.push_back(picture);
    return names;
}

std::vector<std::string> InterfaceFile::actionNames() const
{
    std::vector<std::string> names;
    for (const fnd::Value& control : fnd::at(m_description, "controls"))
        if (std::string action = fnd::displayText(fnd::at(control, "action")); !action.empty())
            names.push_back(action);
    return names;
}

} // namespace ui
