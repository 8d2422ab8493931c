#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "vesk/Thread.h"
#include "vesk/grid_structure3.h"

using namespace vesk;

namespace {

using Grid = grid_structure3<int>;

// The game's grid: 100 × 100 cells of 30 × 30 over (−1500 … 1500), one layer in z.
class GameGrid : public testing::Test {
protected:
    GameGrid() { grid.setBounds(vector4::point(-1500, -1500, -1500), vector4::point(1500, 1500, 1500)); }

    // A box of half size 1 around the centre of cell (x, y).
    static Box inCell(int x, int y)
    {
        // For x = 50 the centre is -1500 + 1500 + 15 = 15, so the box spans 14 to 16 and stays
        // clear of the borders at 0 and 30.
        const float cx = -1500 + 30 * x + 15.0f, cy = -1500 + 30 * y + 15.0f;
        return Box(vector4(cx + 1, cy + 1, 1), vector4(cx - 1, cy - 1, -1));
    }

    // An object stored in several of the visited cells is returned once for each of them, so the
    // result can hold duplicates.
    std::vector<int> walk(const Box& box)
    {
        std::vector<int> found;
        Grid::Iterator& it = grid.query(box);
        int o;
        while (it.next(o))
            found.push_back(o);
        return found;
    }

    // Box takes its upper corner first. This one reaches far beyond the bounds, so walking it
    // relies on the range being clipped to the grid.
    const Box everywhere{vector4(1e6f, 1e6f, 1e6f), vector4(-1e6f, -1e6f, -1e6f)};
    Grid grid;
};

TEST_F(GameGrid, CellOfTruncatesTowardZero)
{
    const struct {
        vector4 p;
        int x, y, z;
    } cases[] = {
        {vector4::point(-1500, -1500, -1500), 0, 0, 0},
        {vector4::point(0, 0, 0), 50, 50, 0},
        {vector4::point(29.9f, 30, 1499), 50, 51, 0},
        {vector4::point(1499.9f, -1470.1f, 0), 99, 0, 0},
        {vector4::point(1500, 0, 1500), 100, 50, 1},
        // Less than one cell below the origin still truncates to cell 0.
        {vector4::point(-1510, -1529.9f, 0), 0, 0, 0},
        {vector4::point(-1531, 0, 0), -1, 50, 0},
    };
    for (const auto& c : cases) {
        const Grid::CellIndex i = grid.cellOf(c.p);
        EXPECT_EQ(i.x, c.x) << c.p.x;
        EXPECT_EQ(i.y, c.y) << c.p.y;
        EXPECT_EQ(i.z, c.z) << c.p.z;
    }
}

// Converting these quotients to int unchecked would be undefined.
TEST_F(GameGrid, FarAndInvalidPointsLieOutside)
{
    // Ordered comparisons with NaN are all false, so a simple check against the limits can miss
    // it; it has to come out negative, which is outside the grid.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_GE(grid.cellOf(vector4::point(1e30f, 0, 0)).x, 100);
    EXPECT_LT(grid.cellOf(vector4::point(-1e30f, 0, 0)).x, 0);
    EXPECT_LT(grid.cellOf(vector4::point(nan, 0, 0)).x, 0);
    grid.insert(1, Box(vector4(1e30f, 1e30f, 0), vector4(1e29f, 1e29f, 0)));
    EXPECT_TRUE(walk(everywhere).empty());
}

TEST_F(GameGrid, BoxAcrossACellBorderIsInBothCells)
{
    // The border between cells 50 and 51 lies at x = 30.
    grid.insert(7, Box(vector4(35, 5, 1), vector4(25, 1, -1)));
    EXPECT_EQ(grid.getCell(50, 50, 0).objects, std::vector<int>{7});
    EXPECT_EQ(grid.getCell(51, 50, 0).objects, std::vector<int>{7});
    EXPECT_TRUE(grid.getCell(52, 50, 0).objects.empty());
    EXPECT_TRUE(grid.getCell(50, 51, 0).objects.empty());
    // The range covers x cells 50 to 52 in one row, and 7 comes back from the two cells that hold
    // it.
    EXPECT_EQ(walk(Box(vector4(60, 10, 0), vector4(0, 0, 0))), (std::vector<int>{7, 7}));
}

TEST_F(GameGrid, BoxOutsideTheBoundsIsInNoCell)
{
    grid.insert(1, Box(vector4(1600, 10, 1), vector4(1540, 0, -1)));
    grid.insert(2, Box(vector4(10, -1535, 1), vector4(0, -1560, -1)));
    // Less than one cell below the origin: truncating would put these into the cells of row or
    // column 0.
    grid.insert(3, Box(vector4(-1505, 10, 1), vector4(-1510, 0, -1)));
    grid.insert(4, Box(vector4(10, -1500.5f, 1), vector4(0, -1529, -1)));
    grid.insert(5, Box(vector4(-1505, -1505, 1), vector4(-1510, -1510, -1)));
    EXPECT_TRUE(walk(everywhere).empty());
    EXPECT_TRUE(grid.getCell(100, 50, 0).objects.empty()); // the outside cell stays empty
    EXPECT_TRUE(grid.getCell(0, 0, 0).objects.empty());
    // Removing with the same box finds nothing to take and changes nothing.
    grid.remove(3, Box(vector4(-1505, 10, 1), vector4(-1510, 0, -1)));
    EXPECT_TRUE(walk(everywhere).empty());
}

TEST_F(GameGrid, BoxReachingInFromBelowTheOriginIsInTheFirstCell)
{
    // In x and in y the box runs from cell -1 to cell 0; raising the lower end to 0 leaves just
    // the first cell.
    grid.insert(6, Box(vector4(-1490, -1495, 1), vector4(-1510, -1520, -1)));
    EXPECT_EQ(grid.getCell(0, 0, 0).objects, std::vector<int>{6});
    EXPECT_EQ(walk(everywhere), std::vector<int>{6});
    grid.remove(6, Box(vector4(-1490, -1495, 1), vector4(-1510, -1520, -1)));
    EXPECT_TRUE(walk(everywhere).empty());
}

// A range's ends are floored: a side exactly on a cell border belongs to the cell above it, a
// side just below the border to the cell below, on either side of the grid's centre.
TEST_F(GameGrid, RangeEndsOnACellBorderTakeTheCellAbove)
{
    // Both ends are inclusive: 30 to 60 covers cells 51 and 52. The last row also shows the
    // clipping: -1500.001 floors to cell -1 and is raised to 0, while -1470.001 is just below a
    // border and stays in cell 0.
    const struct {
        float lo, hi;
        int from, to;
    } cases[] = {
        {30, 60, 51, 52},
        {-30, 0, 49, 50},
        {29.999f, 30, 50, 51},
        {-30.001f, -30, 48, 49},
        {-0.0f, 0.0f, 50, 50},
        {-1470, -1440, 1, 2},
        {-1500.001f, -1470.001f, 0, 0},
    };
    for (const auto& c : cases) {
        Grid::CellIndex from, to;
        grid.rangeOf(Box(vector4(c.hi, 1, 0), vector4(c.lo, 1, 0)), from, to);
        EXPECT_EQ(from.x, c.from) << c.lo;
        EXPECT_EQ(to.x, c.to) << c.hi;
    }
}

TEST_F(GameGrid, BoxPartlyOutsideIsClippedToTheGrid)
{
    // In x the box runs from cell 99 to cell 103 and is cut back to 99; in y both ends already lie
    // in row 99.
    grid.insert(3, Box(vector4(1600, 1490, 0), vector4(1490, 1480, 0)));
    EXPECT_EQ(grid.getCell(99, 99, 0).objects, std::vector<int>{3});
    EXPECT_EQ(walk(everywhere), std::vector<int>{3});
}

TEST_F(GameGrid, QueryWalksYOuterThenXAscending)
{
    // Inserted out of order, so the sorted result can come only from the order in which cells are
    // visited. Objects 4 and 5 share a cell and keep their insertion order.
    grid.insert(3, inCell(50, 51));
    grid.insert(2, inCell(51, 50));
    grid.insert(1, inCell(50, 50));
    grid.insert(4, inCell(51, 51));
    grid.insert(5, inCell(51, 51));
    // 15 to 45 covers cells 50 and 51 in both directions.
    const Box range(vector4(45, 45, 0), vector4(15, 15, 0));
    EXPECT_EQ(walk(range), (std::vector<int>{1, 2, 3, 4, 5}));

    std::vector<int> visited;
    grid.forEach(range, [&](int o) { visited.push_back(o); });
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5}));

    EXPECT_EQ(walk(inCell(51, 51)), (std::vector<int>{4, 5}));
}

TEST_F(GameGrid, RemoveTakesTheFirstOccurrence)
{
    grid.insert(7, inCell(10, 10));
    grid.insert(8, inCell(10, 10));
    grid.insert(7, inCell(10, 10));
    grid.remove(7, inCell(10, 10));
    // From 7, 8, 7 only the first 7 is taken, and the rest keep their order.
    EXPECT_EQ(grid.getCell(10, 10, 0).objects, (std::vector<int>{8, 7}));
    grid.remove(9, inCell(10, 10)); // absent: nothing happens
    // This box lies wholly past the upper bound, so the 7 still stored in cell (10, 10) is not
    // found through it.
    grid.remove(7, Box(vector4(1600, 1600, 0), vector4(1550, 1550, 0)));
    EXPECT_EQ(grid.getCell(10, 10, 0).objects, (std::vector<int>{8, 7}));
}

TEST_F(GameGrid, CellsKnowTheirBoxAndCentre)
{
    // Column 50 spans 0 to 30 and row 49 spans -30 to 0. The single layer reaches through all of
    // z, which puts the centre at z = 0.
    const Grid::Cell& c = grid.getCell(50, 49, 0);
    EXPECT_EQ(c.box, Box(vector4(30, 0, 1500), vector4(0, -30, -1500)));
    EXPECT_EQ(c.center, vector4::point(15, -15, 0));
}

TEST_F(GameGrid, UnregisteredThreadCannotQuery)
{
    std::string message;
    // The exception has to be caught inside the thread, since one that escapes a thread function
    // ends the program. The join comes before message is read, so the two threads do not race for
    // it.
    std::thread([&] {
        try {
            grid.getIterator();
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
    }).join();
    EXPECT_EQ(message, "grid_structure3::getIterator()");
}

TEST_F(GameGrid, RegisteredThreadQueriesWithItsOwnIterator)
{
    grid.insert(1, inCell(0, 0));
    grid.insert(2, inCell(99, 99));

    std::promise<Grid::ThreadId> id;
    std::promise<void> registered;
    std::vector<int> workerFound;
    // The worker hands out its id and then waits: registering needs that id, and querying is
    // allowed only once the registration is done.
    std::thread worker([&] {
        id.set_value(currentThreadId());
        registered.get_future().wait();
        Grid::Iterator& it = grid.query(inCell(99, 99));
        int o;
        while (it.next(o))
            workerFound.push_back(o);
    });
    grid.registerThread(id.get_future().get());

    // The main thread's walk is not disturbed by the worker's.
    Grid::Iterator& mine = grid.query(inCell(0, 0));
    registered.set_value();
    worker.join();
    // The worker has finished its whole query before this walk takes its first step, so an
    // iterator shared by both threads would be used up here instead of giving 1.
    int o;
    ASSERT_TRUE(mine.next(o));
    EXPECT_EQ(o, 1);
    EXPECT_FALSE(mine.next(o));
    EXPECT_EQ(workerFound, std::vector<int>{2});
}

TEST(Grid, BeforeSetBoundsNothingIsStored)
{
    // Without bounds there are no cells to hold anything: the insert is dropped, and the query
    // still returns an iterator, one that is finished from the start.
    Grid grid;
    grid.insert(1, Box(vector4(1, 1, 1)));
    int o;
    EXPECT_FALSE(grid.query(Box(vector4(10, 10, 10))).next(o));
}

} // namespace

namespace {

// Ordered cells: whatever order objects come in (and leave), every cell they cover holds them in
// order, so a walk of one cell gives them sorted, and a removal takes only its own object.
TEST_F(GameGrid, OrderedCellsStaySortedThroughInsertsAndRemovals)
{
    const auto less = [](int a, int b) { return a < b; };
    Grid::CellIndex from, to;
    // Cells (50, 50) and (51, 50).
    grid.rangeOf(Box(vector4(31, 10, 1), vector4(10, 5, -1)), from, to);
    ASSERT_EQ(to.x - from.x, 1);
    for (int o : {7, 3, 9, 1, 8, 5})
        grid.insertOrdered(o, from, to, less);
    EXPECT_EQ(walk(inCell(50, 50)), (std::vector<int>{1, 3, 5, 7, 8, 9}));
    EXPECT_EQ(walk(inCell(51, 50)), (std::vector<int>{1, 3, 5, 7, 8, 9}));
    grid.removeOrdered(7, from, to, less);
    grid.removeOrdered(4, from, to, less); // not there: nothing happens
    grid.removeOrdered(1, from, from, less);
    EXPECT_EQ(walk(inCell(50, 50)), (std::vector<int>{3, 5, 8, 9}));
    EXPECT_EQ(walk(inCell(51, 50)), (std::vector<int>{1, 3, 5, 8, 9}));
    grid.insertOrdered(6, from, to, less);
    std::vector<std::vector<int>> cells;
    grid.forEachCell(from, to, [&](const std::vector<int>& cell) { cells.push_back(cell); });
    EXPECT_EQ(cells, (std::vector<std::vector<int>>{{3, 5, 6, 8, 9}, {1, 3, 5, 6, 8, 9}}));
}

// A move leaves the cells exactly as leaving the old range and entering the new one would, for
// ranges that overlap in every way, meet, miss each other or are empty.
TEST(Grid, MoveOrderedMatchesRemoveThenInsert)
{
    using C = Grid::CellIndex;
    const auto less = [](int a, int b) { return a < b; };
    const C none{0, 0, 0}, noneTo{-1, -1, -1};
    const struct {
        C oldFrom, oldTo, from, to;
    } cases[] = {
        {{1, 1, 0}, {2, 2, 1}, {1, 1, 0}, {2, 2, 1}}, // unchanged
        {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {2, 1, 0}}, // grows across an edge in x
        {{1, 1, 0}, {2, 1, 0}, {2, 1, 0}, {2, 1, 0}}, // shrinks
        {{1, 1, 0}, {2, 2, 0}, {2, 2, 0}, {3, 3, 0}}, // moves diagonally, one cell shared
        {{1, 1, 0}, {2, 2, 0}, {1, 2, 0}, {2, 3, 0}}, // moves in y
        {{1, 1, 0}, {2, 2, 0}, {1, 1, 1}, {2, 2, 2}}, // moves in z
        {{0, 0, 0}, {1, 1, 0}, {3, 3, 1}, {4, 4, 2}}, // disjoint
        {{2, 2, 1}, {2, 2, 1}, {0, 0, 0}, {4, 4, 2}}, // inside the new range
        {{0, 0, 0}, {4, 4, 2}, {2, 2, 1}, {2, 2, 1}}, // the old range holds the new one
        {none, noneTo, {1, 1, 0}, {2, 2, 0}},         // comes from no cell
        {{1, 1, 0}, {2, 2, 0}, none, noneTo},         // leaves every cell
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        Grid moved(5, 5, 3), reference(5, 5, 3);
        for (Grid* g : {&moved, &reference}) {
            g->setBounds(vector4::point(0, 0, 0), vector4::point(50, 50, 30));
            // Neighbours before and after it in order, in every cell.
            for (int other : {2, 9})
                g->insertOrdered(other, C{0, 0, 0}, C{4, 4, 2}, less);
            g->insertOrdered(5, c.oldFrom, c.oldTo, less);
        }
        moved.moveOrdered(5, c.oldFrom, c.oldTo, c.from, c.to, less);
        reference.removeOrdered(5, c.oldFrom, c.oldTo, less);
        reference.insertOrdered(5, c.from, c.to, less);
        for (int z = 0; z < 3; ++z)
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 5; ++x)
                    ASSERT_EQ(moved.getCell(x, y, z).objects, reference.getCell(x, y, z).objects)
                        << "case " << i << " cell " << x << " " << y << " " << z;
    }
}

} // namespace
