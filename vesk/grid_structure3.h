#pragma once
// A uniform grid of cells over a box-shaped volume. Objects are entered into every cell their
// bounding box touches; a query walks the cells of a box.
//
// Threads: insert, remove, setBounds and registerThread belong to one thread (the game's main
// thread) while no other thread queries. Queries may run on several threads at once; each thread
// walks with its own iterator, registered beforehand, and no query writes to the grid or the
// objects. A walk is only valid until the next insert or remove.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

#include "vesk/Box.h"
#include "vesk/GridCell.h"
#include "vesk/Thread.h"
#include "vesk/vector4.h"

namespace vesk {

template <class T, class Container = std::vector<T>>
class grid_structure3 {
public:
    using ThreadId = std::uint32_t;

    using CellIndex = GridCell;

    // A cell as getCell gives it: a copy of its objects, its box and its centre.
    struct Cell {
        Container objects;
        Box box;
        vector4 center;
    };

    // The calling thread's walk over the cells of one query.
    class Iterator {
    public:
        // The next object of the walk: cells z outermost, then y, then x, ascending, and each
        // cell's objects in insertion order. An object in several cells comes once per cell.
        // False when the walk is over.
        bool next(T& out)
        {
            for (;;) {
                if (cell_ != nullptr && it_ != cell_->end()) {
                    out = *it_;
                    ++it_;
                    return true;
                }
                if (!nextCell())
                    return false;
            }
        }

    private:
        friend class grid_structure3;

        void reset(const grid_structure3* grid, CellIndex from, CellIndex to)
        {
            grid_ = grid;
            from_ = from;
            to_ = to;
            at_ = from;
            cell_ = nullptr;
            done_ = from.x > to.x || from.y > to.y || from.z > to.z;
        }

        bool nextCell()
        {
            if (done_)
                return false;
            cell_ = &grid_->contents_[grid_->indexOf(at_.x, at_.y, at_.z)];
            it_ = cell_->begin();
            if (++at_.x > to_.x) {
                at_.x = from_.x;
                if (++at_.y > to_.y) {
                    at_.y = from_.y;
                    if (++at_.z > to_.z)
                        done_ = true;
                }
            }
            return true;
        }

        const grid_structure3* grid_ = nullptr;
        CellIndex from_{0, 0, 0};
        CellIndex to_{-1, -1, -1};
        CellIndex at_{0, 0, 0};
        const Container* cell_ = nullptr;
        typename Container::const_iterator it_{};
        bool done_ = true;
    };

    // The cell counts take effect at setBounds. The constructing thread is registered.
    explicit grid_structure3(int nx = 100, int ny = 100, int nz = 1) : wantedX_(nx), wantedY_(ny), wantedZ_(nz)
    {
        registerThread(currentThread());
    }

    grid_structure3(const grid_structure3&) = delete;
    grid_structure3& operator=(const grid_structure3&) = delete;

    // Stores the origin and extent and rebuilds the cells empty.
    void setBounds(const vector4& minimum, const vector4& maximum)
    {
        origin_ = vector4(minimum.x, minimum.y, minimum.z, 1.0f);
        extent_ = vector4(maximum.x - minimum.x, maximum.y - minimum.y, maximum.z - minimum.z, 0.0f);
        nx_ = wantedX_;
        ny_ = wantedY_;
        nz_ = wantedZ_;
        cellSize_ = vector4(extent_.x / static_cast<float>(nx_), extent_.y / static_cast<float>(ny_),
                            extent_.z / static_cast<float>(nz_), 0.0f);
        const std::size_t count =
            static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_) * static_cast<std::size_t>(nz_);
        contents_.assign(count, Container());
        areas_.assign(count, Area());
        for (int z = 0; z < nz_; ++z)
            for (int y = 0; y < ny_; ++y)
                for (int x = 0; x < nx_; ++x) {
                    Area& a = areas_[indexOf(x, y, z)];
                    const vector4 lo(origin_.x + cellSize_.x * static_cast<float>(x),
                                     origin_.y + cellSize_.y * static_cast<float>(y),
                                     origin_.z + cellSize_.z * static_cast<float>(z), 1.0f);
                    a.box = Box(lo, lo + cellSize_);
                    a.center = a.box.center();
                }
    }

    // (int)((p − origin) ÷ cell size) per axis, truncated toward zero. Quotients beyond ±1e9 (and
    // NaN, as −1e9) are clamped first: converting them to int would be undefined, and any such
    // cell lies outside the grid anyway.
    CellIndex cellOf(const vector4& p) const
    {
        return CellIndex{toCell(p.x, origin_.x, cellSize_.x), toCell(p.y, origin_.y, cellSize_.y),
                         toCell(p.z, origin_.z, cellSize_.z)};
    }

    // Appends the object to every cell of the box's range that lies in the grid.
    void insert(const T& object, const Box& box)
    {
        CellIndex from, to;
        range(box, from, to);
        insert(object, from, to);
    }
    // The same for a range that rangeOf gave.
    void insert(const T& object, const CellIndex& from, const CellIndex& to)
    {
        for (int z = from.z; z <= to.z; ++z)
            for (int y = from.y; y <= to.y; ++y)
                for (int x = from.x; x <= to.x; ++x)
                    contents_[indexOf(x, y, z)].push_back(object);
    }

    // Removes the first occurrence of the object from every cell of the box's range; pass the
    // box it was inserted with.
    void remove(const T& object, const Box& box)
    {
        CellIndex from, to;
        range(box, from, to);
        remove(object, from, to);
    }
    void remove(const T& object, const CellIndex& from, const CellIndex& to)
    {
        for (int z = from.z; z <= to.z; ++z)
            for (int y = from.y; y <= to.y; ++y)
                for (int x = from.x; x <= to.x; ++x) {
                    Container& c = contents_[indexOf(x, y, z)];
                    const auto it = std::find(c.begin(), c.end(), object);
                    if (it != c.end())
                        c.erase(it);
                }
    }

    // Inserts and removes keeping every cell ordered by less (a strict weak order in which the
    // object is equivalent only to itself): a query can then skip a cell's front by a binary
    // search and finds each cell's objects already in order. Never mixed with insert().
    template <class Less>
    void insertOrdered(const T& object, const CellIndex& from, const CellIndex& to, Less less)
    {
        for (int z = from.z; z <= to.z; ++z)
            for (int y = from.y; y <= to.y; ++y)
                for (int x = from.x; x <= to.x; ++x)
                    insertIntoCell(contents_[indexOf(x, y, z)], object, less);
    }
    template <class Less>
    void removeOrdered(const T& object, const CellIndex& from, const CellIndex& to, Less less)
    {
        for (int z = from.z; z <= to.z; ++z)
            for (int y = from.y; y <= to.y; ++y)
                for (int x = from.x; x <= to.x; ++x)
                    removeFromCell(contents_[indexOf(x, y, z)], object, less);
    }
    // removeOrdered from the first range, then insertOrdered into the second, for an object that
    // is once in every cell of the first range: the cells of both ranges are left as they are
    // (it would come back to its own place), so a small step of a box touches only the cells at
    // its edge.
    template <class Less>
    void moveOrdered(const T& object, const CellIndex& oldFrom, const CellIndex& oldTo, const CellIndex& from,
                     const CellIndex& to, Less less)
    {
        auto inRange = [](int x, int y, int z, const CellIndex& a, const CellIndex& b) {
            return x >= a.x && x <= b.x && y >= a.y && y <= b.y && z >= a.z && z <= b.z;
        };
        for (int z = oldFrom.z; z <= oldTo.z; ++z)
            for (int y = oldFrom.y; y <= oldTo.y; ++y)
                for (int x = oldFrom.x; x <= oldTo.x; ++x)
                    if (!inRange(x, y, z, from, to))
                        removeFromCell(contents_[indexOf(x, y, z)], object, less);
        for (int z = from.z; z <= to.z; ++z)
            for (int y = from.y; y <= to.y; ++y)
                for (int x = from.x; x <= to.x; ++x)
                    if (!inRange(x, y, z, oldFrom, oldTo))
                        insertIntoCell(contents_[indexOf(x, y, z)], object, less);
    }
    // f(cell's objects) for each cell of the range, in the iterator's order.
    template <class F>
    void forEachCell(const CellIndex& from, const CellIndex& to, F&& f) const
    {
        for (int z = from.z; z <= to.z; ++z)
            for (int y = from.y; y <= to.y; ++y)
                for (int x = from.x; x <= to.x; ++x)
                    f(contents_[indexOf(x, y, z)]);
    }

    // The cells of the box's range that lie in the grid, from and to inclusive on every axis;
    // none when from exceeds to on some axis.
    void rangeOf(const Box& box, CellIndex& from, CellIndex& to) const { range(box, from, to); }

    // Gives a thread its own iterator; registering twice changes nothing.
    void registerThread(ThreadId id) { iterators_.emplace(id, Iterator()); }
    bool isRegistered(ThreadId id) const { return iterators_.count(id) != 0; }

    // The calling thread's iterator. Throws std::runtime_error for a thread never registered.
    Iterator& getIterator()
    {
        const auto it = iterators_.find(currentThread());
        if (it == iterators_.end())
            throw std::runtime_error("grid_structure3::getIterator()");
        return it->second;
    }

    // Resets the calling thread's iterator to walk the cells of the box's range.
    Iterator& query(const Box& box)
    {
        Iterator& it = getIterator();
        CellIndex from, to;
        range(box, from, to);
        it.reset(this, from, to);
        return it;
    }

    // The same walk without an iterator: f(object) for each object of each cell of the range,
    // in the iterator's order. Needs no registration.
    template <class F>
    void forEach(const Box& box, F&& f) const
    {
        CellIndex from, to;
        range(box, from, to);
        for (int z = from.z; z <= to.z; ++z)
            for (int y = from.y; y <= to.y; ++y)
                for (int x = from.x; x <= to.x; ++x)
                    for (const T& object : contents_[indexOf(x, y, z)])
                        f(object);
    }

    // The cell at (x, y, z); outside the grid, an empty cell that is never filled.
    Cell getCell(int x, int y, int z) const
    {
        if (x < 0 || y < 0 || z < 0 || x >= nx_ || y >= ny_ || z >= nz_)
            return Cell();
        const std::size_t i = indexOf(x, y, z);
        return Cell{contents_[i], areas_[i].box, areas_[i].center};
    }

    int getCountX() const { return nx_; }
    int getCountY() const { return ny_; }
    int getCountZ() const { return nz_; }
    const vector4& getOrigin() const { return origin_; }
    const vector4& getExtent() const { return extent_; }
    const vector4& getCellSize() const { return cellSize_; }

private:
    static ThreadId currentThread() { return currentThreadId(); }

    // Truncated toward zero (cellOf) or floored (ranges). Floored by stepping a truncated
    // negative fraction down: std::floor costs more than the rest of a query's range. The same
    // cells: a clamped quotient is a whole number, and one with a fraction is below 2^23, so the
    // truncation converts back to float exactly.
    static int toCell(float p, float origin, float size, bool floored = false)
    {
        float q = (p - origin) / size;
        if (!(q > -1.0e9f))
            q = -1.0e9f;
        if (q > 1.0e9f)
            q = 1.0e9f;
        int cell = static_cast<int>(q);
        if (floored && static_cast<float>(cell) > q)
            --cell;
        return cell;
    }

    template <class Less>
    static void insertIntoCell(Container& c, const T& object, Less less)
    {
        // Most objects are newer than every other in their cell.
        if (c.empty() || less(c.back(), object))
            c.push_back(object);
        else
            c.insert(std::upper_bound(c.begin(), c.end(), object, less), object);
    }
    template <class Less>
    static void removeFromCell(Container& c, const T& object, Less less)
    {
        const auto it = std::lower_bound(c.begin(), c.end(), object, less);
        if (it != c.end() && *it == object)
            c.erase(it);
    }

    std::size_t indexOf(int x, int y, int z) const
    {
        return static_cast<std::size_t>(x + (z + y * nz_) * nx_);
    }

    // The cells from the box's minimum to its maximum, clipped to the grid (empty when entirely
    // outside). Floored, not truncated: a box less than a cell below the origin would otherwise
    // land in cell 0.
    CellIndex rangeCellOf(const vector4& p) const
    {
        return CellIndex{toCell(p.x, origin_.x, cellSize_.x, true), toCell(p.y, origin_.y, cellSize_.y, true),
                         toCell(p.z, origin_.z, cellSize_.z, true)};
    }

    void range(const Box& box, CellIndex& from, CellIndex& to) const
    {
        from = rangeCellOf(box.minimum());
        to = rangeCellOf(box.maximum());
        from.x = std::max(from.x, 0);
        from.y = std::max(from.y, 0);
        from.z = std::max(from.z, 0);
        to.x = std::min(to.x, nx_ - 1);
        to.y = std::min(to.y, ny_ - 1);
        to.z = std::min(to.z, nz_ - 1);
    }

    struct Area {
        Box box;
        vector4 center;
    };

    int wantedX_, wantedY_, wantedZ_;
    int nx_ = 0, ny_ = 0, nz_ = 0;
    // The cells' objects apart from their areas, which queries never read: the cells of a range
    // then lie close together in memory.
    std::vector<Container> contents_;
    std::vector<Area> areas_;
    vector4 origin_{0.0f, 0.0f, 0.0f, 1.0f};
    vector4 extent_;
    vector4 cellSize_;
    std::map<ThreadId, Iterator> iterators_;
};

} // namespace vesk
