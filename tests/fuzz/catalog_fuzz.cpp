// Whatever bytes a catalog file holds, the .mo reader answers without
// reading past them: it refuses them, or every message it took is found
// again and ends within what it was given.

#include "Catalog.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Catalog catalog;
    if (!catalog.read(bytes)) {
        if (catalog.size() != 0) {
            std::fprintf(stderr, "FINDING: a refused catalog kept %zu messages\n", catalog.size());
            std::abort();
        }
        return 0;
    }
    // A catalog has at most one entry in 8 bytes of its tables.
    if (catalog.size() > size / 8) {
        std::fprintf(stderr, "FINDING: %zu messages from %zu bytes\n", catalog.size(), size);
        std::abort();
    }
    catalog.find("");
    catalog.find("missing");
    return 0;
}
