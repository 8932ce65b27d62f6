#pragma once
#include <memory>
#include <string>
#include "Core/HouseLook.h"
#include "Graphics/Color.h"
#include "UI/View.h"

class CustomLabel;

// What an empty list shows in its table's background: a 150-point column in
// the middle of the table with a picture on top and a line of text below it,
// or the text alone. The list helper shows and hides it; it does not scroll.
class EmptyListView : public ui::View {
public:
    struct Content {
        // A named picture, 80 points square; none when empty.
        std::string picture {};
        std::string text {};
        double textSize = 14;
        gfx::Color textColor = HouseColors::faintText;
        // The column's name, for tests and tours that look for it.
        std::string name {};
    };

    // Fills `bounds` (the table's bounds).
    static std::shared_ptr<EmptyListView> create(const gfx::Rect& bounds, const Content& content);

    CustomLabel& textLabel() const { return *m_text; }

protected:
    explicit EmptyListView(const gfx::Rect& bounds);

private:
    void build(const Content& content);

    std::shared_ptr<CustomLabel> m_text;
};
