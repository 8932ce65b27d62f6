#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "Graphics/Color.h"
#include "Graphics/Geometry.h"
#include "UI/Responder.h"

namespace gfx {
class Canvas;
}

// The base of everything on screen: a rectangle in its superview's coordinates
// with a background, a layer look (corners, border, clipping), a translation
// transform and subviews drawn in order, the last on top. A view owns its
// subviews; superview() is a plain pointer that the parent clears on removal.
// Subclasses draw through draw(), arrange children in layoutSubviews() and
// answer hitTest()/touches*(); render() keeps the order of background, content,
// subviews and border in one place.
namespace ui {

class GestureRecognizer;
class ViewController;
class Window;

class View : public Responder, public std::enable_shared_from_this<View> {
public:
    static std::shared_ptr<View> create(const gfx::Rect& frame = {});
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry. frame() includes the translation transform, as the platform's does.
    gfx::Rect frame() const { return m_frame.offsetBy(m_transform.tx, m_transform.ty); }
    void setFrame(const gfx::Rect& frame);
    // The origin of bounds is the offset of the content (a scroll view's offset).
    gfx::Rect bounds() const { return {m_boundsOrigin, m_frame.size}; }
    void setBounds(const gfx::Rect& bounds);
    gfx::Point center() const { return frame().center(); }
    void setCenter(gfx::Point center);
    gfx::Transform transform() const { return m_transform; }
    void setTransform(gfx::Transform transform);

    // Look.
    gfx::Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(gfx::Color color);
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    // clipsToBounds and the layer's masksToBounds are one flag, as on the phone.
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);
    bool masksToBounds() const { return m_clipsToBounds; }
    void setMasksToBounds(bool masks) { setClipsToBounds(masks); }
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    gfx::Color borderColor() const { return m_borderColor; }
    void setBorderColor(gfx::Color color);

    long tag() const { return m_tag; }
    void setTag(long tag) { m_tag = tag; }
    // This view or the first descendant (depth first, in z order) with the tag.
    View* viewWithTag(long tag);
    // An identifier for the driver and tours (an outlet's or a field's name).
    const std::string& name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    // This view or the first descendant (depth first) that matches.
    View* findView(const std::function<bool(const View&)>& matches);
    View* viewNamed(const std::string& name);
    View* viewWithVisibleText(const std::string& text);
    // The text a person reads on this view itself (not its subviews).
    virtual std::string visibleText() const { return {}; }

    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }

    // The tree.
    View* superview() const { return m_superview; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    // Adds on top; a view that has another superview leaves it first.
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, size_t index);
    void removeFromSuperview();
    // Harmless no-ops when `view` is not a subview of this view.
    void bringSubviewToFront(const View& view);
    void sendSubviewToBack(const View& view);
    bool isDescendantOf(const View& ancestor) const;
    Window* window() const;
    // The controller whose root view this is, or nullptr.
    ViewController* viewController() const { return m_viewController; }

    gfx::Point convertToWindow(gfx::Point point) const;
    gfx::Rect convertToWindow(const gfx::Rect& rect) const;
    gfx::Point convertFromWindow(gfx::Point point) const;

    // Layout: runs layoutSubviews() of flagged views, parents before children.
    // A flag in a window also makes the window's next frame due, so that what
    // only needs laying out (a page's new blocks, a picture's room) is drawn
    // without waiting for another change.
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual gfx::Size sizeThatFits(gfx::Size size) const;
    void sizeToFit();

    // Redrawing: a frame draws only what views marked changed since the last
    // one. The view's own setters mark what they change (frame, bounds and so
    // the scroll offset, transform, colours, alpha, hiding, clipping, corners,
    // border, subviews added, removed or reordered), where the view was and
    // where it is; a subclass calls setNeedsDisplay() when what its draw()
    // shows changes (a text, a picture), or setNeedsDisplayInRect() with the
    // part that did, in its own coordinates (those draw() gets). Marks outside
    // a window go nowhere: a view added to one is marked whole.
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const gfx::Rect& rect);
    // Draws this view and its subviews, in the superview's coordinates. The
    // background under a subview that covers the bounds opaquely is not
    // drawn; where the bounds limit what shows (boundsLimitDrawing), neither
    // is anything else under that subview.
    void render(gfx::Canvas& canvas);
    // Whether drawing this view paints every point of `rect` (in the
    // superview's coordinates) with opaque colour: it is shown at full alpha
    // and either its background is opaque without rounded corners or a
    // subview covers the rect so.
    bool coversOpaquely(const gfx::Rect& rect) const;

    // Hit-testing in this view's coordinates: the deepest, topmost view that
    // takes touches, skipping hidden, nearly transparent and non-interactive ones.
    virtual View* hitTest(gfx::Point point);
    virtual bool pointInside(gfx::Point point) const;
    Responder* nextResponder() const override;

    // The view owns its recognisers. One with the same target and action as a
    // recogniser already on the view is not added again (cells re-configure).
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return m_gestureRecognizers; }

    // One first responder at a time (the focused text input); it must be in a window.
    virtual bool canBecomeFirstResponder() const { return false; }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;
    static View* firstResponder();
    // Resigns the first responder if it lies in this view's subtree.
    bool endEditing(bool force);

    // Applies `changes` now and calls `completion(true)` `duration` seconds
    // later on the main run loop's clock. Alpha changes made in `changes` fade
    // from their old value to the new one over `duration`; every other change
    // shows its final state at once.
    static void animate(double duration, const std::function<void()>& changes,
                        std::function<void(bool finished)> completion = {});

protected:
    explicit View(const gfx::Rect& frame);

    // Content, in this view's own coordinates; `rect` is the bounds.
    virtual void draw(gfx::Canvas& canvas, const gfx::Rect& rect);
    // True when nothing drawn outside the bounds shows: a clipping view.
    virtual bool boundsLimitDrawing() const { return m_clipsToBounds; }
    // What draw() may paint, in the view's own coordinates: the bounds, or
    // more where the content spills over them.
    virtual gfx::Rect drawingBounds() const { return bounds(); }
    virtual void layoutSubviews() {}
    virtual bool showsKeyboard() const { return false; }
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}

private:
    friend class ViewController;

    // Views more transparent than this neither draw nor take touches.
    static constexpr double kMinimumVisibleAlpha = 0.01;

    void detachSubview(const View& view);
    // layoutIfNeeded() without the window's bookkeeping.
    void layOutFlaggedViews();
    // Where the view and its subviews paint, in the superview's coordinates.
    // The view's own hidden flag and alpha are left out, so that a view about
    // to hide or show marks where it paints when shown.
    gfx::Rect paintedArea() const;
    // Marks paintedArea() changed: before a change that moves, hides or
    // reorders the view, and after it.
    void markPaintedArea();
    // Marks `rect`, in `view`'s own coordinates, changed in the window above
    // it, cut to what its clipping ancestors let show.
    static void markInWindow(View* view, gfx::Rect rect);
    // The topmost subview that covers the bounds opaquely.
    std::optional<size_t> coveringSubview() const;

    gfx::Rect m_frame;
    gfx::Point m_boundsOrigin;
    gfx::Transform m_transform;
    gfx::Color m_backgroundColor = gfx::Color::clear();
    double m_alpha = 1;
    bool m_hidden = false;
    bool m_clipsToBounds = false;
    double m_cornerRadius = 0;
    double m_borderWidth = 0;
    gfx::Color m_borderColor = gfx::Color::black();
    long m_tag = 0;
    std::string m_name;
    bool m_userInteractionEnabled = true;
    bool m_needsLayout = true;
    View* m_superview = nullptr;
    ViewController* m_viewController = nullptr;
    std::vector<std::shared_ptr<View>> m_subviews;
    std::vector<std::shared_ptr<GestureRecognizer>> m_gestureRecognizers;
};

} // namespace ui
