/*
 * Plain value types for layout in points. Rect keeps an origin and a size and derives its edges
 * from them; a width or height of zero or less makes it empty. intersects and united ignore empty
 * rectangles, and intersection returns the default zero rectangle when nothing overlaps. Every
 * type compares member by member through its defaulted ==.
 */
#pragma once
#include <algorithm>

// Geometry in points (the renderer draws at scale 2).
namespace gfx {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(double x, double y, double width, double height)
        : origin{x, y}, size{width, height} {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    Point center() const { return {midX(), midY()}; }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

    bool contains(Point p) const
    {
        // Half-open: the min edges are inside and the max edges outside, so {0,0,10,10} contains
        // (0,0) but not (10,5), and two rectangles sharing an edge never both contain a point on
        // it.
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    bool intersects(const Rect& other) const
    {
        // Rectangles that only touch do not intersect: for {0,0,10,10} and {10,0,5,5}, the test 10
        // < 10 fails.
        return !isEmpty() && !other.isEmpty() && minX() < other.maxX() && other.minX() < maxX()
            && minY() < other.maxY() && other.minY() < maxY();
    }
    Rect intersection(const Rect& other) const
    {
        double x0 = std::max(minX(), other.minX());
        double y0 = std::max(minY(), other.minY());
        double x1 = std::min(maxX(), other.maxX());
        double y1 = std::min(maxY(), other.maxY());
        // Rectangles that are disjoint or only touching give the default zero rectangle, which
        // isEmpty reports as empty.
        if (x1 <= x0 || y1 <= y0)
            return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    Rect united(const Rect& other) const
    {
        if (other.isEmpty())
            return *this;
        if (isEmpty())
            return other;
        const double x0 = std::min(minX(), other.minX());
        const double y0 = std::min(minY(), other.minY());
        return {x0, y0, std::max(maxX(), other.maxX()) - x0, std::max(maxY(), other.maxY()) - y0};
    }
    Rect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
    Rect insetBy(double dx, double dy) const
    {
        // The width shrinks by twice dx and the height by twice dy, floored at zero:
        // {0,0,10,10}.insetBy(6,0) gives {6,0,0,10}. The result is empty but keeps the moved
        // origin.
        return {origin.x + dx, origin.y + dy, std::max(0.0, size.width - 2 * dx), std::max(0.0, size.height - 2 * dy)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// An affine transform; the screens use translations only, so that is all it holds.
struct Transform {
    double tx = 0;
    double ty = 0;

    static constexpr Transform identity() { return {}; }
    static constexpr Transform translation(double x, double y) { return {x, y}; }
    // Exact comparison: only offsets of exactly zero count as identity.
    bool isIdentity() const { return tx == 0 && ty == 0; }
    friend bool operator==(const Transform&, const Transform&) = default;
};

} // namespace gfx
