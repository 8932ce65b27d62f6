#pragma once
#include <functional>
#include <optional>
#include <string>

// The general pasteboard: the text the user copied last. The window host backs
// it with the desktop's clipboard; without one (headless, tests) the text stays
// within the process. Main thread only.
namespace ui {

class Pasteboard {
public:
    // Where the text really lives: the desktop's clipboard, say.
    struct SystemClipboard {
        std::function<std::optional<std::string>()> read;
        std::function<void(const std::string&)> write;
    };

    static Pasteboard& general();
    // Empty read and write functions go back to keeping the text in the process.
    static void setSystemClipboard(SystemClipboard clipboard);

    // nullopt when nothing was copied.
    std::optional<std::string> string() const;
    void setString(const std::string& text);

private:
    Pasteboard() = default;

    SystemClipboard m_system;
    std::optional<std::string> m_text;
};

} // namespace ui
