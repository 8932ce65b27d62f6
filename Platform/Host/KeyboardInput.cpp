/*
 * Sends keyboard keys to whichever text input is first responder, each call inside a
 * ui::UserInput::Scope. focusedInput looks the responder up afresh and holds it by shared_ptr, so
 * a delegate that closes the screen mid-key cannot free it during the call.
 */
#include "Host/KeyboardInput.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "UI/Pasteboard.h"
#include "UI/TextField.h"
#include "UI/TextInput.h"
#include "UI/UserInput.h"

namespace host {

namespace {

// The focused input, kept alive while a key is handled (a delegate may close its screen).
std::shared_ptr<ui::TextInput> focusedInput()
{
    auto* input = dynamic_cast<ui::TextInput*>(ui::View::firstResponder());
    return input ? std::static_pointer_cast<ui::TextInput>(input->shared_from_this()) : nullptr;
}

} // namespace

std::vector<std::string> keystrokes(const std::string& text)
{
    std::vector<std::string> keys;
    size_t index = 0;
    while (index < text.size()) {
        const auto lead = static_cast<unsigned char>(text[index]);
        // The lead byte sets the sequence length: 0xF0 and up gives 4, 0xE0–0xEF gives 3,
        // 0xC0–0xDF gives 2, and anything lower (ASCII, or a stray continuation byte) gives 1.
        size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A sequence cut short at the end yields only the bytes left; for example, 2 bytes
        // remaining against a lead of 3 gives a 2-byte key, never a read past the end.
        length = std::min(length, text.size() - index);
        keys.push_back(text.substr(index, length));
        index += length;
    }
    return keys;
}

void typeIntoFocusedInput(const std::string& text)
{
    ui::UserInput::Scope handling;
    for (const std::string& key : keystrokes(text)) {
        // Focus may move away in the middle (a delegate that ends editing).
        if (std::shared_ptr<ui::TextInput> input = focusedInput())
            input->insertText(key);
    }
}

void deleteInFocusedInput()
{
    ui::UserInput::Scope handling;
    if (std::shared_ptr<ui::TextInput> input = focusedInput())
        input->deleteBackward();
}

void returnInFocusedInput()
{
    ui::UserInput::Scope handling;
    std::shared_ptr<ui::TextInput> input = focusedInput();
    // A text field handles return through pressReturn, any other input gets a newline, and with
    // nothing focused nothing happens.
    if (auto* field = dynamic_cast<ui::TextField*>(input.get()))
        field->pressReturn();
    else if (input)
        input->insertText("\n");
}

void pasteIntoFocusedInput()
{
    ui::UserInput::Scope handling;
    std::shared_ptr<ui::TextInput> input = focusedInput();
    if (!input)
        return;
    // An empty pasteboard (no string) leaves the input untouched.
    if (std::optional<std::string> copied = ui::Pasteboard::general().string())
        input->paste(*copied);
}

} // namespace host
