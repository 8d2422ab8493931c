#pragma once
// A finer grid over the solids of one collision phase, for the collision query alone. The game's
// grid has 30-unit cells and debris lies in piles: a cube's query there scans dozens of
// neighbours of its cells to find the one or two its box meets. This one is rebuilt from the
// walk's box snapshots before each phase and answers exactly what the game's grid answers a
// touching query: the solids with a larger id that share one of its cells with the box and,
// when plain, whose box overlaps it. Its cell size is therefore no part of the game. The pairs of
// the solids it holds are found cell by cell when it is built, so that a solid's own query in the
// phase is a look-up.

#include <cstdint>
#include <memory>
#include <vector>

#include "vesk/Box.h"
#include "vesk/GridCell.h"

namespace trenzel {

class GameObject;

class CollisionIndex {
public:
    // Edge of a cell: twice the 12 units of a slow cube's box, so such a box meets one or two
    // cells on each axis (16 to 32 measured alike over stage 1 on "future"; 24 a little best).
    static constexpr float cellSize = 24.0f;
    // A solid whose box spans more cells than this is tested by every query instead.
    static constexpr std::size_t maxCellsPerSolid = 256;
    static constexpr std::uint32_t noSlot = 0xffffffffu;

    // minimum, maximum: the game grid's bounds; boxes are clamped to them.
    CollisionIndex(const vesk::vector4& minimum, const vesk::vector4& maximum);

    // Starts a new phase: forgets every solid.
    void clear();
    // A solid in the game's grid, in ascending id: its box, whether its model is plain (neither
    // "all" nor compound) and its cells there (from and to inclusive, not empty); when the model
    // is a sphere, its centre and radius. Returns its slot for findFor until the next clear, or
    // noSlot.
    std::uint32_t add(unsigned id, GameObject* object, const vesk::Box& box, bool plain, const vesk::GridCell& from,
                      const vesk::GridCell& to, const vesk::vector4* sphereCenter = nullptr, float sphereRadius = 0);
    // Once every solid was added; clear() undoes it.
    void build();
    bool isBuilt() const { return built_; }
    // The same in parts that threads can share: prepare on one thread splits the rows of cells
    // into at most that many bands of about equal entries and returns their count; then each
    // band is built once, on any thread, the bands at the same time; finishBuild, once all are,
    // gathers their pairs. The answers never depend on the split: each pair is found in one
    // cell, and each solid's partners are sorted.
    std::size_t prepare(std::size_t parts);
    void buildPart(std::size_t part);
    void finishBuild();

    // For a plain query box whose game-grid cells are from to to (possibly empty): appends the
    // solids above id that the game's grid gives a touching query of the box, in ascending id.
    // ids is the calling thread's scratch. False, appending nothing, for a box it cannot answer
    // (a coordinate not a number).
    bool find(const vesk::Box& box, const vesk::GridCell& from, const vesk::GridCell& to, unsigned id,
              std::vector<GameObject*>& found, std::vector<unsigned>& ids) const;
    // The query of the solid that add() gave the slot, with the box it was added with, for its
    // collision test: the same without the spheres its own sphere cannot meet. Any other box (or
    // slot) is answered as find answers it.
    bool findFor(std::uint32_t slot, const vesk::Box& box, const vesk::GridCell& from, const vesk::GridCell& to,
                 unsigned id, std::vector<GameObject*>& found, std::vector<unsigned>& ids) const;

    // Whether findFor answers the query of that slot, box and id without the box's grid cells
    // (the solid's own query, and no solid is tested by every query); then findAlone does.
    bool answersAlone(std::uint32_t slot, const vesk::Box& box, unsigned id) const
    {
        return everywhere_.empty() && isOwn(slot, box, id);
    }
    void findAlone(std::uint32_t slot, const vesk::Box& box, std::vector<GameObject*>& found,
                   std::vector<unsigned>& ids) const;

private:
    // What a solid was added with.
    struct Solid {
        float minX, minY, minZ, maxX, maxY, maxZ;
        unsigned id;
        std::int16_t fromX, fromY, fromZ, toX, toY, toZ;
        // Its first cell of this index on each axis.
        std::int16_t cellX, cellY;
        bool plain;
        GameObject* object;
        int x1, y1;
    };
    // A solid in one cell.
    struct CellEntry {
        float minX, minY, minZ, maxX, maxY, maxZ;
        std::uint32_t slot;
    };
    // How a cell lies in a solid's cells: its first column and row, its first column only, its
    // first row only, or neither. A cell holds its solids in this order.
    enum Group : std::uint32_t { beginsHere, beginsInColumn, beginsInRow, elsewhere, groups };
    static std::uint32_t groupOf(const Solid& s, int x, int y);
    // The entries of one group of one cell.
    void groupRange(std::uint32_t cell, std::uint32_t group, const CellEntry*& begin, const CellEntry*& end) const;
    struct Pair {
        std::uint32_t first, second;
    };

    // The cell column or row of a coordinate, clamped to the grid: monotonic, so that the cells
    // of two boxes that overlap share the one of their overlap's minimum corner.
    int cellOfX(float x) const;
    int cellOfY(float y) const;
    static bool overlaps(const Solid& e, const vesk::Box& box);
    static bool sharesGridCell(const Solid& e, const vesk::GridCell& from, const vesk::GridCell& to);
    // The slot is a solid's of this build, with that id and box.
    bool isOwn(std::uint32_t slot, const vesk::Box& box, unsigned id) const;
    // Whether two solids that both are spheres cannot meet.
    bool spheresApart(std::uint32_t a, std::uint32_t b) const;
    // Appends the solids of everywhere_ that the query meets, then sorts found from first on.
    void finishFind(const vesk::Box& box, const vesk::GridCell& from, const vesk::GridCell& to, unsigned id,
                    std::size_t first, std::vector<GameObject*>& found, std::vector<unsigned>& ids) const;

    vesk::vector4 minimum_, maximum_;
    // Slot by slot, in ascending id.
    std::vector<Solid> solids_;
    // Beside them, each solid's first and last row, for the split into bands.
    struct Rows {
        std::int16_t first, last;
    };
    std::vector<Rows> rows_;
    // The entries each row of the whole field holds, for the split into bands.
    std::vector<std::uint32_t> rowEntries_;
    // Beside them, each sphere's centre and radius (a radius not a number for other models): the
    // pairs are sifted by these alone, which lie close together in the cache.
    struct Sphere {
        float x, y, z, radius;
    };
    std::vector<Sphere> spheres_;
    // Tested by every query: models that are not plain, boxes with a coordinate that is not a
    // number, and boxes over too many cells.
    std::vector<Solid> everywhere_;
    // The cells of [x0, x1] × [y0, y1] are numbered row by row.
    int x0_ = 0, y0_ = 0, x1_ = -1, y1_ = -1;
    struct Keyed {
        std::uint32_t key, entry;
    };
    // The cells of the rows [rowBegin, rowEnd): its keys hold each solid once for every cell of
    // those rows it is in, by key (cell × groups + group; cells beside them), in slot order
    // within a key; its pairs are those found in its cells, the first kept of them meeting. A
    // band's thread writes it alone: its own cache lines.
    struct alignas(64) Band {
        int rowBegin = 0, rowEnd = 0;
        std::vector<Keyed> keyed, sortedKeyed;
        std::vector<CellEntry> unsorted;
        std::vector<std::uint32_t> keys;
        std::vector<CellEntry> cells;
        std::vector<Pair> pairs;
        std::size_t kept = 0;
    };
    std::vector<std::unique_ptr<Band>> bands_;
    std::size_t bandCount_ = 0;
    // With more than one band, band b's solids are bandSlots_[bandStart_[b], bandStart_[b + 1]).
    std::vector<std::uint32_t> bandStart_;
    std::vector<std::uint32_t> bandSlots_;
    // The band of each row of [y0, y1].
    std::vector<std::uint32_t> rowBand_;
    std::vector<std::uint32_t> fill_;
    // Slot s's partners (slots of larger ids that its box meets) are
    // partners_[partnerStart_[s], partnerStart_[s + 1]), in ascending slot.
    std::vector<std::uint32_t> partnerStart_;
    std::vector<std::uint32_t> partners_;
    bool built_ = false;
};

} // namespace trenzel
