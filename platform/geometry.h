// Points, sizes and rectangles in pixels, shared by the canvas and the
// desktop of the betting-terminal libraries. Header-only.
#ifndef PLATFORM_GEOMETRY_H
#define PLATFORM_GEOMETRY_H

namespace qv {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point &, const Point &) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size &, const Size &) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    // Half-open: the right and bottom edges are outside.
    bool contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
    bool intersects(const Rect &o) const
    {
        return !empty() && !o.empty() && left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    // The common part; an empty rectangle when there is none.
    Rect intersected(const Rect &o) const
    {
        Rect r{left > o.left ? left : o.left, top > o.top ? top : o.top, right < o.right ? right : o.right,
               bottom < o.bottom ? bottom : o.bottom};
        return r.empty() ? Rect{} : r;
    }
    Rect inflated(int d) const { return {left - d, top - d, right + d, bottom + d}; }
    Rect inflated(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    Rect translated(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(const Rect &, const Rect &) = default;
};

} // namespace qv

#endif
