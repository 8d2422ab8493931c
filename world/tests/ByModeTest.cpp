// The per-mode tables: each mode reads its own value, and a mode from outside 0-4 (a record
// written elsewhere) the nearest end, never past the table.
#include <gtest/gtest.h>

#include "world/ByMode.h"

namespace trenzel {
namespace {

TEST(ByMode, EachModeItsValueAndOutsideTheNearestEnd)
{
    constexpr ByMode<int> table(20, 50, 100, 200, 800);
    const struct {
        int mode;
        int value;
    } cases[] = {{-2147483647, 20}, {-1, 20}, {0, 20}, {1, 50}, {2, 100}, {3, 200}, {4, 800}, {5, 800}, {99, 800}};
    for (const auto& c : cases)
        EXPECT_EQ(table[c.mode], c.value) << c.mode;
    static_assert(table[1] == 50, "usable in constant expressions");
}

} // namespace
} // namespace trenzel
