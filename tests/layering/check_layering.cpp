// The layering check of the test suite: lists every include against the layers' direction
// (layering/include_rules.h) in engine/, game/ and platform/ of the source tree.
//
//   check_layering <source root>    exits with 0 when there is none, 1 otherwise

#include <cstdio>
#include <filesystem>
#include <string>

#include "layering/include_rules.h"

int main(int argc, char** argv) {
    if (argc != 2 || !std::filesystem::is_directory(std::filesystem::path(argv[1]) / "engine")) {
        std::fprintf(stderr, "usage: check_layering <source root with engine/ and platform/>\n");
        return 2;
    }
    int filesChecked = 0;
    const auto findings = layering::CheckTree(argv[1], &filesChecked);
    for (const std::string& finding : findings) {
        std::printf("%s\n", finding.c_str());
    }
    std::printf("%d files checked, %zu include(s) against the layers\n", filesChecked,
                findings.size());
    return findings.empty() && filesChecked > 0 ? 0 : 1;
}
