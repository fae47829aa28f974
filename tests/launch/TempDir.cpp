/*
 * Makes a uniquely named folder for a test and removes it with its contents when the object goes.
 */
#include "LaunchFakes.h"
#include <cstdlib>
#include <stdexcept>

namespace vandrel::test {

TempDir::TempDir() {
    // `mkdtemp` overwrites the X's in place, so it needs a writable string.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vandrel-launch-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

TempDir::~TempDir() {
    // With an error code, a failed removal can't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

} // namespace vandrel::test
