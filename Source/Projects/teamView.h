#pragma once
#include <memory>
#include "UI/View.h"

class CustomLabel;
struct projectMember;
namespace ui {
class ImageView;
}

// One member of a project's team: the round portrait ("详情头像" until the
// member's own arrives), the name with the position beside it, the
// introduction below.
class teamView : public ui::View {
public:
    static std::shared_ptr<teamView> create(const gfx::Rect& frame);

    void setMember(const projectMember& member);

    const std::shared_ptr<ui::ImageView>& header() const { return m_header; }
    const std::shared_ptr<CustomLabel>& name() const { return m_name; }
    const std::shared_ptr<CustomLabel>& positon() const { return m_positon; }
    const std::shared_ptr<CustomLabel>& introl() const { return m_introl; }

protected:
    explicit teamView(const gfx::Rect& frame);

private:
    std::shared_ptr<ui::ImageView> m_header;
    std::shared_ptr<CustomLabel> m_name;
    std::shared_ptr<CustomLabel> m_positon;
    std::shared_ptr<CustomLabel> m_introl;
};
