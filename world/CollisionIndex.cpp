#include "world/CollisionIndex.h"

#include <algorithm>
#include <limits>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "vesk/CollisionDetector.h"

namespace trenzel {

namespace {

bool isNumber(float v) { return v == v; }

bool hasNumbers(const vesk::Box& box)
{
    const vesk::vector4& a = box.minimum();
    const vesk::vector4& b = box.maximum();
    return isNumber(a.x) && isNumber(a.y) && isNumber(a.z) && isNumber(b.x) && isNumber(b.y) && isNumber(b.z);
}

int cellOf(float v, float minimum, float maximum)
{
    // Any monotonic division does: a product, cheaper than a quotient.
    constexpr float perUnit = 1.0f / CollisionIndex::cellSize;
    const float clamped = v < minimum ? minimum : (v > maximum ? maximum : v);
    return static_cast<int>((clamped - minimum) * perUnit);
}

} // namespace

CollisionIndex::CollisionIndex(const vesk::vector4& minimum, const vesk::vector4& maximum)
    : minimum_(minimum), maximum_(maximum)
{
    rowEntries_.assign(static_cast<std::size_t>(cellOfY(maximum_.y)) + 1, 0);
    clear();
}

int CollisionIndex::cellOfX(float x) const { return cellOf(x, minimum_.x, maximum_.x); }

int CollisionIndex::cellOfY(float y) const { return cellOf(y, minimum_.y, maximum_.y); }

void CollisionIndex::clear()
{
    solids_.clear();
    spheres_.clear();
    everywhere_.clear();
    bandCount_ = 0;
    built_ = false;
}

std::uint32_t CollisionIndex::add(unsigned id, GameObject* object, const vesk::Box& box, bool plain,
                                  const vesk::GridCell& from, const vesk::GridCell& to,
                                  const vesk::vector4* sphereCenter, float sphereRadius)
{
    const vesk::vector4& lo = box.minimum();
    const vesk::vector4& hi = box.maximum();
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool indexed = plain && hasNumbers(box);
    if (indexed) {
        x0 = cellOfX(lo.x);
        x1 = cellOfX(hi.x);
        y0 = cellOfY(lo.y);
        y1 = cellOfY(hi.y);
        indexed = static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(y1 - y0 + 1) <= maxCellsPerSolid;
    }
    // Written where it stays: a solid made whole on the stack and copied in stalls on its own
    // parts' stores, and the walk adds every solid.
    Solid& s = indexed ? solids_.emplace_back() : everywhere_.emplace_back();
    s.minX = lo.x;
    s.minY = lo.y;
    s.minZ = lo.z;
    s.maxX = hi.x;
    s.maxY = hi.y;
    s.maxZ = hi.z;
    s.id = id;
    s.fromX = static_cast<std::int16_t>(from.x);
    s.fromY = static_cast<std::int16_t>(from.y);
    s.fromZ = static_cast<std::int16_t>(from.z);
    s.toX = static_cast<std::int16_t>(to.x);
    s.toY = static_cast<std::int16_t>(to.y);
    s.toZ = static_cast<std::int16_t>(to.z);
    s.plain = plain;
    s.object = object;
    s.cellX = static_cast<std::int16_t>(x0);
    s.cellY = static_cast<std::int16_t>(y0);
    s.x1 = x1;
    s.y1 = y1;
    if (!indexed)
        return noSlot;
    Sphere& sphere = spheres_.emplace_back();
    if (sphereCenter) {
        sphere.x = sphereCenter->x;
        sphere.y = sphereCenter->y;
        sphere.z = sphereCenter->z;
        sphere.radius = sphereRadius;
    } else {
        sphere.radius = std::numeric_limits<float>::quiet_NaN();
    }
    return static_cast<std::uint32_t>(solids_.size() - 1);
}

void CollisionIndex::build()
{
    const std::size_t parts = prepare(1);
    for (std::size_t p = 0; p < parts; ++p)
        buildPart(p);
    finishBuild();
}

std::size_t CollisionIndex::prepare(std::size_t parts)
{
    built_ = false;
    x0_ = y0_ = 1 << 30;
    x1_ = y1_ = -1;
    for (const Solid& s : solids_) {
        x0_ = std::min<int>(x0_, s.cellX);
        y0_ = std::min<int>(y0_, s.cellY);
        x1_ = std::max(x1_, s.x1);
        y1_ = std::max(y1_, s.y1);
    }
    if (solids_.empty())
        x0_ = y0_ = 0;
    rowBand_.assign(static_cast<std::size_t>(std::max(y1_ - y0_ + 1, 0)), 0);
    // Bands of whole rows, each closed once it holds its share of the entries.
    parts = std::max<std::size_t>(1, std::min<std::size_t>(parts, rowBand_.size()));
    std::uint64_t total = 0;
    if (parts > 1) {
        std::fill(rowEntries_.begin(), rowEntries_.end(), 0u);
        rows_.clear();
        for (const Solid& s : solids_) {
            rows_.push_back({s.cellY, static_cast<std::int16_t>(s.y1)});
            for (int y = s.cellY; y <= s.y1; ++y)
                rowEntries_[static_cast<std::size_t>(y)] += static_cast<std::uint32_t>(s.x1 - s.cellX + 1);
        }
        for (int y = y0_; y <= y1_; ++y)
            total += rowEntries_[static_cast<std::size_t>(y)];
    }
    bandCount_ = 0;
    std::uint64_t sum = 0;
    for (int y = y0_; y <= y1_ || bandCount_ == 0;) {
        if (bands_.size() <= bandCount_)
            bands_.push_back(std::make_unique<Band>());
        Band& band = *bands_[bandCount_];
        band.rowBegin = y;
        const std::uint64_t goal = total * (bandCount_ + 1) / parts;
        do {
            if (y <= y1_) {
                sum += rowEntries_[static_cast<std::size_t>(y)];
                rowBand_[static_cast<std::size_t>(y - y0_)] = static_cast<std::uint32_t>(bandCount_);
            }
            ++y;
        } while (y <= y1_ && (sum < goal || bandCount_ + 1 == parts));
        band.rowEnd = y;
        ++bandCount_;
    }
    if (bandCount_ > 1) {
        // Each band's solids, in slot order, by a counting sort: a solid is in the bands of its
        // first row to its last, one or two. Bands that each scanned every solid cost a single
        // thread more than the whole index.
        bandStart_.assign(bandCount_ + 1, 0);
        for (const Rows& r : rows_)
            for (std::uint32_t b = rowBand_[r.first - y0_]; b <= rowBand_[r.last - y0_]; ++b)
                ++bandStart_[b + 1];
        for (std::size_t b = 1; b <= bandCount_; ++b)
            bandStart_[b] += bandStart_[b - 1];
        bandSlots_.resize(bandStart_[bandCount_]);
        fill_.assign(bandStart_.begin(), bandStart_.end() - 1);
        for (std::uint32_t slot = 0; slot < rows_.size(); ++slot) {
            const Rows& r = rows_[slot];
            for (std::uint32_t b = rowBand_[r.first - y0_]; b <= rowBand_[r.last - y0_]; ++b)
                bandSlots_[fill_[b]++] = slot;
        }
    }
    return bandCount_;
}

void CollisionIndex::buildPart(std::size_t part)
{
    Band& band = *bands_[part];
    const int width = x1_ - x0_ + 1;
    const int rowBegin = band.rowBegin, rowEnd = band.rowEnd;
    // Keys from the band's first cell on: fewer digits to sort.
    const auto base = static_cast<std::uint32_t>((rowBegin - y0_) * width) * groups;
    // Sorted by cell and, within a cell, by how the cell lies in the solid's cells (groupOf): a
    // radix sort of the keys, stable, so each group keeps slot order. Its work follows the
    // entries, never the cells of the field, most of which are empty.
    // The vectors only grow; n counts what this build wrote. Fields are written where they
    // belong: an entry made whole on the stack and copied stalls on its own parts' stores.
    std::size_t n = 0;
    std::uint32_t largest = 0;
    const bool whole = bandCount_ == 1;
    const std::uint32_t* bandSlots = whole ? nullptr : bandSlots_.data() + bandStart_[part];
    const auto slots = static_cast<std::uint32_t>(whole ? solids_.size() : bandStart_[part + 1] - bandStart_[part]);
    for (std::uint32_t i = 0; i < slots; ++i) {
        const std::uint32_t slot = whole ? i : bandSlots[i];
        const Solid& s = solids_[slot];
        const int yFrom = std::max<int>(s.cellY, rowBegin), yTo = std::min(s.y1, rowEnd - 1);
        const std::size_t need = n + static_cast<std::size_t>((yTo - yFrom + 1) * (s.x1 - s.cellX + 1));
        if (need > band.keyed.size()) {
            const std::size_t size = std::max(need, 2 * band.keyed.size());
            band.keyed.resize(size);
            band.sortedKeyed.resize(size);
            band.unsorted.resize(size);
        }
        Keyed* k = band.keyed.data() + n;
        CellEntry* c = band.unsorted.data() + n;
        for (int y = yFrom; y <= yTo; ++y)
            for (int x = s.cellX; x <= s.x1; ++x, ++k, ++c, ++n) {
                const auto key = static_cast<std::uint32_t>(((y - y0_) * width + (x - x0_)) * groups) +
                                 groupOf(s, x, y) - base;
                largest = std::max(largest, key);
                k->key = key;
                k->entry = static_cast<std::uint32_t>(n);
                c->minX = s.minX;
                c->minY = s.minY;
                c->minZ = s.minZ;
                c->maxX = s.maxX;
                c->maxY = s.maxY;
                c->maxZ = s.maxZ;
                c->slot = slot;
            }
    }
    constexpr unsigned digitBits = 9;
    for (unsigned shift = 0; shift == 0 || (largest >> shift) != 0; shift += digitBits) {
        std::uint32_t start[(1u << digitBits) + 1] = {};
        const Keyed* from = band.keyed.data();
        for (std::size_t i = 0; i < n; ++i)
            ++start[((from[i].key >> shift) & ((1u << digitBits) - 1)) + 1];
        for (std::size_t d = 1; d <= (1u << digitBits); ++d)
            start[d] += start[d - 1];
        Keyed* to = band.sortedKeyed.data();
        for (std::size_t i = 0; i < n; ++i)
            to[start[(from[i].key >> shift) & ((1u << digitBits) - 1)]++] = from[i];
        band.keyed.swap(band.sortedKeyed);
    }
    band.keys.resize(n);
    band.cells.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        band.keys[i] = band.keyed[i].key + base;
        band.cells[i] = band.unsorted[band.keyed[i].entry];
    }

    // Every pair whose boxes overlap, once: in the cell of the overlap's minimum corner, which is
    // the first column of one of the two and the first row of one of the two. So a cell pairs
    // the solids that begin in it with every other solid there, and those that begin only in its
    // column with those that begin only in its row. Two boxes that overlap and are each in some
    // cell of the game's grid share one of its cells too (its cells are clamped ranges of the
    // same monotonic division), so that needs no test. Piles of debris put dozens of boxes in
    // one cell and a fifth of their pairs meet: the test of a pair is branch-free and every
    // pair is written, the cursor moving on past a meeting.
    std::vector<Pair>& pairs = band.pairs;
    std::size_t count = 0;
    auto pairUp = [&](const CellEntry* a, const CellEntry* from, const CellEntry* to) {
        const std::size_t room = count + static_cast<std::size_t>(to - from);
        if (room > pairs.size())
            pairs.resize(std::max(room, 2 * pairs.size()));
        Pair* out = pairs.data() + count;
        const CellEntry e = *a;
#if defined(__SSE2__)
        // The six comparisons at once, three lanes each way (the fourth lane is masked off). "Not
        // greater" is what the scalar test asks, not a number included.
        const __m128 eMin = _mm_loadu_ps(&a->minX);
        const __m128 eMax = _mm_loadu_ps(&a->maxX);
        for (const CellEntry* b = from; b != to; ++b) {
            const __m128 m = _mm_and_ps(_mm_cmpngt_ps(eMin, _mm_loadu_ps(&b->maxX)),
                                        _mm_cmpngt_ps(_mm_loadu_ps(&b->minX), eMax));
            const bool meets = (_mm_movemask_ps(m) & 7) == 7;
            *out = e.slot < b->slot ? Pair{e.slot, b->slot} : Pair{b->slot, e.slot};
            out += meets;
        }
#else
        for (const CellEntry* b = from; b != to; ++b) {
            const bool meets = !(e.minX > b->maxX) & !(b->minX > e.maxX) & !(e.minY > b->maxY) &
                               !(b->minY > e.maxY) & !(e.minZ > b->maxZ) & !(b->minZ > e.maxZ);
            *out = e.slot < b->slot ? Pair{e.slot, b->slot} : Pair{b->slot, e.slot};
            out += meets;
        }
#endif
        count = static_cast<std::size_t>(out - pairs.data());
    };
    const std::uint32_t* keys = band.keys.data();
    for (std::size_t i = 0; i < n;) {
        // One cell's run, its groups in order.
        const std::uint32_t cell = keys[i] / groups;
        std::size_t bound[groups + 1];
        bound[0] = i;
        for (std::uint32_t g = 0; g < groups; ++g) {
            while (i < n && keys[i] == cell * groups + g)
                ++i;
            bound[g + 1] = i;
        }
        const CellEntry* at = band.cells.data();
        for (const CellEntry* a = at + bound[beginsHere]; a != at + bound[beginsHere + 1]; ++a)
            pairUp(a, a + 1, at + bound[groups]);
        for (const CellEntry* a = at + bound[beginsInColumn]; a != at + bound[beginsInColumn + 1]; ++a)
            pairUp(a, at + bound[beginsInRow], at + bound[beginsInRow + 1]);
    }
    // Half the pairs of a pile are spheres apart: branch-free again.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Pair p = pairs[i];
        pairs[kept] = p;
        kept += spheresApart(p.first, p.second) ? 0 : 1;
    }
    band.kept = kept;
}

void CollisionIndex::finishBuild()
{
    // Grouped by the smaller slot (the smaller id).
    const std::size_t slots = solids_.size();
    partnerStart_.assign(slots + 1, 0);
    for (std::size_t b = 0; b < bandCount_; ++b) {
        const Band& band = *bands_[b];
        for (std::size_t i = 0; i < band.kept; ++i)
            ++partnerStart_[band.pairs[i].first + 1];
    }
    for (std::size_t s = 1; s <= slots; ++s)
        partnerStart_[s] += partnerStart_[s - 1];
    partners_.resize(partnerStart_[slots]);
    fill_.assign(partnerStart_.begin(), partnerStart_.end());
    for (std::size_t b = 0; b < bandCount_; ++b) {
        const Band& band = *bands_[b];
        for (std::size_t i = 0; i < band.kept; ++i)
            partners_[fill_[band.pairs[i].first]++] = band.pairs[i].second;
    }
    // Cells are visited row by row, not in slot order: each slot's partners are sorted. Most
    // have a few; a wall that a pile leans on has hundreds.
    for (std::size_t s = 0; s < slots; ++s) {
        std::uint32_t* first = partners_.data() + partnerStart_[s];
        std::uint32_t* last = partners_.data() + partnerStart_[s + 1];
        if (last - first > 16) {
            std::sort(first, last);
            continue;
        }
        for (std::uint32_t* i = first + 1; i < last; ++i)
            for (std::uint32_t* j = i; j > first && *(j - 1) > *j; --j)
                std::swap(*(j - 1), *j);
    }
    built_ = true;
}

bool CollisionIndex::spheresApart(std::uint32_t first, std::uint32_t second) const
{
    const Sphere& a = spheres_[first];
    const Sphere& b = spheres_[second];
    return isNumber(a.radius) & isNumber(b.radius) &
           !vesk::CollisionDetector::spheresMeet(vesk::vector4(a.x, a.y, a.z, 1.0f), a.radius,
                                                 vesk::vector4(b.x, b.y, b.z, 1.0f), b.radius);
}

void CollisionIndex::groupRange(std::uint32_t cell, std::uint32_t group, const CellEntry*& begin,
                                const CellEntry*& end) const
{
    const Band& band = *bands_[rowBand_[cell / static_cast<std::uint32_t>(x1_ - x0_ + 1)]];
    const auto first = std::lower_bound(band.keys.begin(), band.keys.end(), cell * groups + group);
    const auto last = std::lower_bound(first, band.keys.end(), cell * groups + group + 1);
    begin = band.cells.data() + (first - band.keys.begin());
    end = band.cells.data() + (last - band.keys.begin());
}

std::uint32_t CollisionIndex::groupOf(const Solid& s, int x, int y)
{
    if (x == s.cellX)
        return y == s.cellY ? beginsHere : beginsInColumn;
    return y == s.cellY ? beginsInRow : elsewhere;
}

bool CollisionIndex::overlaps(const Solid& e, const vesk::Box& box)
{
    // As vesk::Box::overlaps of the box with e's, comparison for comparison.
    const vesk::vector4& lo = box.minimum();
    const vesk::vector4& hi = box.maximum();
    return !(lo.x > e.maxX || e.minX > hi.x || lo.y > e.maxY || e.minY > hi.y || lo.z > e.maxZ || e.minZ > hi.z);
}

bool CollisionIndex::sharesGridCell(const Solid& e, const vesk::GridCell& from, const vesk::GridCell& to)
{
    return std::max<int>(e.fromX, from.x) <= std::min<int>(e.toX, to.x) &&
           std::max<int>(e.fromY, from.y) <= std::min<int>(e.toY, to.y) &&
           std::max<int>(e.fromZ, from.z) <= std::min<int>(e.toZ, to.z);
}

bool CollisionIndex::find(const vesk::Box& box, const vesk::GridCell& from, const vesk::GridCell& to, unsigned id,
                          std::vector<GameObject*>& found, std::vector<unsigned>& ids) const
{
    if (!hasNumbers(box))
        return false;
    if (from.x > to.x || from.y > to.y || from.z > to.z)
        return true;
    const std::size_t first = found.size();
    // Ids of what was found, beside it, for the sort at the end.
    ids.clear();
    // Slots are in id order: those above id begin here.
    const auto above = static_cast<std::uint32_t>(
        std::upper_bound(solids_.begin(), solids_.end(), id, [](unsigned i, const Solid& s) { return i < s.id; }) -
        solids_.begin());
    const int qx0 = cellOfX(box.minimum().x), qx1 = cellOfX(box.maximum().x);
    const int qy0 = cellOfY(box.minimum().y), qy1 = cellOfY(box.maximum().y);
    const int width = x1_ - x0_ + 1;
    for (int y = std::max(qy0, y0_); y <= std::min(qy1, y1_); ++y)
        for (int x = std::max(qx0, x0_); x <= std::min(qx1, x1_); ++x) {
            const std::size_t c = static_cast<std::size_t>((y - y0_) * width + (x - x0_));
            for (std::uint32_t g = 0; g < groups; ++g) {
                // Only the cell of the overlap's minimum corner reports a pair.
                const bool column = g == beginsHere || g == beginsInColumn || x == qx0;
                const bool row = g == beginsHere || g == beginsInRow || y == qy0;
                if (!column || !row)
                    continue;
                const CellEntry* begin;
                const CellEntry* end;
                groupRange(static_cast<std::uint32_t>(c), g, begin, end);
                for (const CellEntry* e = begin; e != end; ++e) {
                    if (e->slot < above)
                        continue;
                    const Solid& s = solids_[e->slot];
                    if (overlaps(s, box) && sharesGridCell(s, from, to)) {
                        found.push_back(s.object);
                        ids.push_back(s.id);
                    }
                }
            }
        }
    finishFind(box, from, to, id, first, found, ids);
    return true;
}

bool CollisionIndex::findFor(std::uint32_t slot, const vesk::Box& box, const vesk::GridCell& from,
                             const vesk::GridCell& to, unsigned id, std::vector<GameObject*>& found,
                             std::vector<unsigned>& ids) const
{
    if (!isOwn(slot, box, id))
        return find(box, from, to, id, found, ids);
    const std::size_t first = found.size();
    ids.clear();
    for (std::uint32_t i = partnerStart_[slot]; i < partnerStart_[slot + 1]; ++i) {
        const Solid& o = solids_[partners_[i]];
        found.push_back(o.object);
        ids.push_back(o.id);
    }
    if (!everywhere_.empty())
        finishFind(box, from, to, id, first, found, ids);
    return true;
}

bool CollisionIndex::isOwn(std::uint32_t slot, const vesk::Box& box, unsigned id) const
{
    if (slot >= solids_.size())
        return false;
    const Solid& s = solids_[slot];
    const vesk::vector4& lo = box.minimum();
    const vesk::vector4& hi = box.maximum();
    return s.id == id && s.minX == lo.x && s.minY == lo.y && s.minZ == lo.z && s.maxX == hi.x && s.maxY == hi.y &&
           s.maxZ == hi.z;
}

void CollisionIndex::findAlone(std::uint32_t slot, const vesk::Box& box, std::vector<GameObject*>& found,
                               std::vector<unsigned>& ids) const
{
    // No solid of everywhere_: the grid cells go unread.
    const vesk::GridCell none{0, 0, 0};
    findFor(slot, box, none, none, solids_[slot].id, found, ids);
}

void CollisionIndex::finishFind(const vesk::Box& box, const vesk::GridCell& from, const vesk::GridCell& to,
                                unsigned id, std::size_t first, std::vector<GameObject*>& found,
                                std::vector<unsigned>& ids) const
{
    for (const Solid& e : everywhere_)
        if (e.id > id && sharesGridCell(e, from, to) && (!e.plain || overlaps(e, box))) {
            found.push_back(e.object);
            ids.push_back(e.id);
        }
    // Few finds: an insertion sort by id.
    for (std::size_t i = 1; i < ids.size(); ++i)
        for (std::size_t j = i; j > 0 && ids[j - 1] > ids[j]; --j) {
            std::swap(ids[j - 1], ids[j]);
            std::swap(found[first + j - 1], found[first + j]);
        }
}

} // namespace trenzel
