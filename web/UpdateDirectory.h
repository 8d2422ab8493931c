#pragma once
// The update service's files: the version list "versions" (lines "%d, %s %s": version times
// 100, package file name, the package's signature from "rpk sign") and the packages beside it.
// A package is found by comparing the asked name with the directory's own listing, so no path
// is ever made from a request.

#include <optional>
#include <string>

namespace trenzel::web {

class UpdateDirectory {
public:
    // An empty directory name serves nothing.
    explicit UpdateDirectory(std::string directory) : directory_(std::move(directory)) {}

    // The text of "versions", or none.
    std::optional<std::string> versionList() const;
    // The bytes of the package of that name, or none (also for "versions", hidden files and
    // names validFileName() refuses).
    std::optional<std::string> package(const std::string& name) const;

private:
    std::string directory_;
};

} // namespace trenzel::web
