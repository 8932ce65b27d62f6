#pragma once
#include <memory>
#include <string>
#include "UI/View.h"

// The views a collection view lays out and reuses: supplementary views
// (section headers) and cells, which put their content into contentView().
// Subclasses are made from a registered class with static create(const gfx::Rect&).
namespace ui {

class CollectionReusableView : public View {
public:
    static std::shared_ptr<CollectionReusableView> create(const gfx::Rect& frame = {});

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    // Called when the collection view hands the view out again.
    virtual void prepareForReuse() {}

    // The collection view names the views it makes.
    struct Key {
    private:
        Key() = default;
        friend class CollectionView;
    };
    void setReuseIdentifier(Key, const std::string& identifier) { m_reuseIdentifier = identifier; }

protected:
    explicit CollectionReusableView(const gfx::Rect& frame) : View(frame) {}

private:
    std::string m_reuseIdentifier;
};

class CollectionViewCell : public CollectionReusableView {
public:
    static std::shared_ptr<CollectionViewCell> create(const gfx::Rect& frame = {});

    const std::shared_ptr<View>& contentView() const { return m_contentView; }

    // Whether the item the cell shows is selected. The collection view sets it
    // from its selection each time it places the cell; setting the same state
    // again does nothing.
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

protected:
    explicit CollectionViewCell(const gfx::Rect& frame);
    void layoutSubviews() override;
    // Where a subclass shows the new state (a chip's chosen look).
    virtual void selectedStateDidChange() {}

private:
    std::shared_ptr<View> m_contentView;
    bool m_selected = false;
};

} // namespace ui
