#pragma once
#include <memory>
#include <string>
#include <vector>
#include "UI/TableViewCell.h"

class CustomLabel;
class xiaoxiMd;

// A system message as a white card on the list's grey: the title centred at
// the top, the date in the theme red at the right, a thin line, and the text.
// Each layout sizes the text to the row's width; the layout helper places the
// rest, and the row ends 10 points below the text (84 points of card around it).
class xiaoxiCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "zorvinjinrongcell";

    static std::shared_ptr<xiaoxiCell> create(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                              const std::string& reuseIdentifier = kReuseIdentifier);

    // The height of a message's text in the card of a row `width` wide: the
    // text is measured at the detail label's own width, so it is never cut.
    static double detailHeight(const std::string& messageDetail, double width);
    // Draws in the background the glyphs of the texts rows of `messages` set. Any thread.
    static void prepareGlyphs(const std::vector<std::shared_ptr<xiaoxiMd>>& messages);

    void setMd(std::shared_ptr<xiaoxiMd> md);
    const std::shared_ptr<xiaoxiMd>& md() const { return m_md; }

    CustomLabel& title() const { return *m_title; }
    CustomLabel& detail() const { return *m_detail; }
    CustomLabel& time() const { return *m_time; }
    ui::Label& xian() const { return *m_xian; }

protected:
    xiaoxiCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
    void layoutSubviews() override;

private:
    std::shared_ptr<xiaoxiMd> m_md;
    std::shared_ptr<ui::View> m_card;
    std::shared_ptr<CustomLabel> m_title;
    std::shared_ptr<CustomLabel> m_detail;
    std::shared_ptr<CustomLabel> m_time;
    std::shared_ptr<ui::Label> m_xian;
};
