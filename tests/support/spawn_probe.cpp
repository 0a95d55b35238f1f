// A program for the tests that start programs: it writes "probe.txt" into its current
// folder (the folder it was started in, its arguments after its own path, and the open
// descriptors it got beyond 0, 1 and 2) and exits with kProbeExitCode.

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kProbeExitCode = 7;

} // namespace

int main(int argc, char** argv) {
    char folder[4096] = {};
    if (getcwd(folder, sizeof folder) == nullptr) {
        return 1;
    }
    std::string inherited;
    if (DIR* fds = opendir("/proc/self/fd")) {
        const int own = dirfd(fds);
        while (const dirent* entry = readdir(fds)) {
            const int fd = std::atoi(entry->d_name);
            if (entry->d_name[0] != '.' && fd > 2 && fd != own) {
                inherited += std::string(entry->d_name) + " ";
            }
        }
        closedir(fds);
    }
    std::FILE* report = std::fopen("probe.txt", "w");
    if (report == nullptr) {
        return 1;
    }
    std::fprintf(report, "folder=%s\n", folder);
    for (int i = 1; i < argc; ++i) {
        std::fprintf(report, "argument=%s\n", argv[i]);
    }
    std::fprintf(report, "inherited=%s\n", inherited.c_str());
    std::fclose(report);
    return kProbeExitCode;
}
