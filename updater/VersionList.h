#pragma once
// The update service's version list: one line per package,
//     "%d, %s %s"   version times 100, package file name, the package's signature
// The file name ends at the next white space. A line that does not give the version and the
// file name is skipped; a line without a signature is kept (its package is then refused), so
// that a list in the older form "%d, %s" still reads.

#include <string>
#include <vector>

namespace trenzel {

struct UpdateEntry {
    int version = 0;
    std::string fileName;
    std::string signature;
};

// One line, as sscanf would read "%d, %s %s" (numbers out of range saturate).
bool parseVersionLine(const std::string& line, UpdateEntry& entry);

// Every line of the list that gives an entry, in list order.
std::vector<UpdateEntry> parseVersionList(const std::string& text);

} // namespace trenzel
