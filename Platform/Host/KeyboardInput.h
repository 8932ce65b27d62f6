#pragma once
#include <string>
#include <vector>

// The keyboard's side of text entry, shared by the driver and the window host.
namespace host {

// Text split into the keys a keyboard sends for it: one per character (code
// point), never cutting a UTF-8 sequence.
std::vector<std::string> keystrokes(const std::string& text);

// Keys for the focused text input (nothing without one): typed text, one edit
// per character; the delete key; the return key (a text field asks its
// delegate, a text view gets "\n"); the paste shortcut, which puts the general
// pasteboard's text in as one edit. Each is a person's input (ui::UserInput).
void typeIntoFocusedInput(const std::string& text);
void deleteInFocusedInput();
void returnInFocusedInput();
void pasteIntoFocusedInput();

} // namespace host
