#pragma once
#include <optional>
#include <string>
#include "Foundation/Value.h"
#include "Graphics/Geometry.h"

// The toast and text measuring for the screens.
class helperTool {
public:
    // Shows `text` in white bold type in a black rounded box 100 points above
    // the bottom of the key window (of the part the keyboard leaves while it
    // is up), centred, on top of everything: opaque for a second, then fading
    // out over half a second and removed. A new toast takes the place of the
    // one still showing. Without a key window nothing is shown.
    static void showMessage(const std::string& text);

    // The bounding rectangle of `text` in the system font of `fontSize`,
    // wrapped within the screen's width less 38 points, at most 1000 high.
    static gfx::Rect calculateheight(const std::string& text, double fontSize);

    // A dictionary's (or array's) printed form with its characters readable,
    // for the log; nothing for an empty one or a value that is no collection.
    std::optional<std::string> logDic(const fnd::Value& dic) const;
};
