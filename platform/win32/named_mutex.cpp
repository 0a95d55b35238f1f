// Mutexes. A named one is a per-user lock shared with the user's other processes: an
// exclusive flock on a file in the user's runtime folder (else in a folder of the user's
// state folder), which the system frees when the owning process ends. Inside the process,
// ownership is per thread and recursive.

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel_object.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

constexpr std::size_t kMaxCleanNameLength = 96;
constexpr std::size_t kKeptPrefixLength = 64;
constexpr auto kPollInterval = std::chrono::milliseconds(1);

class MutexObject final : public win32_internal::KernelObject {
public:
    explicit MutexObject(int lockFile) : lockFile_(lockFile) {}
    ~MutexObject() override {
        if (lockFile_ >= 0) {
            close(lockFile_); // also drops the lock
        }
    }
    MutexObject(const MutexObject&) = delete;
    MutexObject& operator=(const MutexObject&) = delete;

    DWORD Wait(DWORD milliseconds) override {
        const auto start = std::chrono::steady_clock::now();
        std::unique_lock lock(mutex_);
        for (;;) {
            const std::thread::id self = std::this_thread::get_id();
            if (owner_ == self) {
                ++recursion_;
                return WAIT_OBJECT_0;
            }
            if (owner_ == std::thread::id{}) {
                if (lockFile_ < 0 || flock(lockFile_, LOCK_EX | LOCK_NB) == 0) {
                    owner_ = self;
                    recursion_ = 1;
                    return WAIT_OBJECT_0;
                }
                if (errno != EWOULDBLOCK && errno != EINTR) {
                    SetLastError(ERROR_ACCESS_DENIED);
                    return WAIT_FAILED;
                }
            }
            if (milliseconds != INFINITE && std::chrono::steady_clock::now() - start >=
                                                std::chrono::milliseconds(milliseconds)) {
                return WAIT_TIMEOUT;
            }
            // Another process gives no signal when it lets go: poll.
            released_.wait_for(lock, kPollInterval);
        }
    }

    bool Release() {
        std::lock_guard lock(mutex_);
        if (owner_ != std::this_thread::get_id()) {
            return false;
        }
        if (--recursion_ == 0) {
            if (lockFile_ >= 0) {
                flock(lockFile_, LOCK_UN);
            }
            owner_ = std::thread::id{};
            released_.notify_all();
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    std::thread::id owner_;
    int recursion_ = 0;
    int lockFile_;
};

std::mutex registryMutex;
std::map<std::string, std::weak_ptr<MutexObject>> namedMutexes;
std::string folderOverride;

// A plain file name: letters, digits, "-" and "_" stay, every other byte becomes %XX, so
// no separator or dot survives; long names keep a prefix and a hash of the whole.
std::string CleanName(std::string_view name) {
    std::string clean;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '_') {
            clean += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            clean += escaped;
        }
    }
    if (clean.size() > kMaxCleanNameLength) {
        std::uint64_t hash = 1469598103934665603ull; // FNV-1a
        for (const char c : name) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "-%016llx", static_cast<unsigned long long>(hash));
        clean = clean.substr(0, kKeptPrefixLength) + suffix;
    }
    return clean;
}

// A real folder (not a symbolic link) of this user that nobody else can write to: no other
// user can make, replace or fill it.
bool IsPrivateFolder(const std::string& folder) {
    struct stat info {};
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The user's state folder: $XDG_STATE_HOME when it is an absolute path (relative ones are
// ignored, as the XDG base directory rules say), else ~/.local/state with ~ from $HOME or
// else from the user's passwd entry. Empty when no home is known.
std::string StateHome() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        return state;
    }
    std::string home;
    const char* homeVariable = std::getenv("HOME");
    if (homeVariable != nullptr && homeVariable[0] == '/') {
        home = homeVariable;
    } else {
        passwd entry{};
        passwd* found = nullptr;
        std::vector<char> buffer(16384);
        if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
            found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
            home = found->pw_dir;
        }
    }
    return home.empty() ? std::string{} : home + "/.local/state";
}

// Makes `folder` and every missing folder above it, each 0700 (the mode the XDG rules ask of
// the state folder). Returns 0 or the errno of the first folder that could not be made.
int MakeFolders(const std::string& folder) {
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return errno;
        }
        if (end == std::string::npos) {
            return 0;
        }
    }
}

struct LockFolderChoice {
    std::string path;            // empty when there is none
    DWORD error = ERROR_SUCCESS; // why there is none
};

// Where the lock files live: $XDG_RUNTIME_DIR when it is a private folder of the user, else
// "velkan" in the user's state folder, made 0700. A fallback folder that is not private
// (another user's, a symbolic link, writable by others) is refused, never taken over or
// made private; the reason goes to stderr, as no log is open this early.
LockFolderChoice LockFolder() {
    {
        std::lock_guard lock(registryMutex);
        if (!folderOverride.empty()) {
            return {folderOverride};
        }
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime)) {
        return {runtime};
    }
    const std::string state = StateHome();
    if (state.empty()) {
        std::fputs("named mutex: no home folder is known for the lock files\n", stderr);
        return {{}, ERROR_PATH_NOT_FOUND};
    }
    const std::string folder = state + "/velkan";
    if (const int error = MakeFolders(folder); error != 0) {
        std::fprintf(stderr, "named mutex: the lock folder %s cannot be made: %s\n", folder.c_str(),
                     std::strerror(error));
        return {{},
                error == ENOENT || error == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED};
    }
    if (!IsPrivateFolder(folder)) {
        std::fprintf(stderr,
                     "named mutex: the lock folder %s is not a private folder of this user "
                     "(a symbolic link, another user's, or writable by others)\n",
                     folder.c_str());
        return {{}, ERROR_ACCESS_DENIED};
    }
    return {folder};
}

} // namespace

HANDLE CreateMutexA(SECURITY_ATTRIBUTES* /*attributes*/, BOOL initialOwner, LPCSTR name) {
    if (name == nullptr || name[0] == '\0') {
        auto object = std::make_shared<MutexObject>(-1);
        if (initialOwner) {
            object->Wait(0);
        }
        SetLastError(ERROR_SUCCESS);
        return win32_internal::AddKernelHandle(std::move(object));
    }
    const std::string key = CleanName(name);
    {
        std::lock_guard lock(registryMutex);
        const auto found = namedMutexes.find(key);
        if (found != namedMutexes.end()) {
            if (std::shared_ptr<MutexObject> existing = found->second.lock()) {
                SetLastError(ERROR_ALREADY_EXISTS); // the initial owner flag is ignored then
                return win32_internal::AddKernelHandle(std::move(existing));
            }
        }
    }
    const LockFolderChoice folder = LockFolder();
    if (folder.path.empty()) {
        SetLastError(folder.error);
        return nullptr;
    }
    const std::string path = folder.path + "/velkan-mutex-" + key + ".lock";
    const int lockFile = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFile < 0) {
        SetLastError(errno == ENAMETOOLONG ? ERROR_INVALID_NAME : ERROR_ACCESS_DENIED);
        return nullptr;
    }
    auto object = std::make_shared<MutexObject>(lockFile);
    {
        std::lock_guard lock(registryMutex);
        namedMutexes[key] = object;
    }
    DWORD error = ERROR_SUCCESS;
    if (initialOwner && object->Wait(0) != WAIT_OBJECT_0) {
        error = ERROR_ALREADY_EXISTS; // another process holds it
    }
    SetLastError(error);
    return win32_internal::AddKernelHandle(std::move(object));
}

BOOL ReleaseMutex(HANDLE mutex) {
    const auto object =
        std::dynamic_pointer_cast<MutexObject>(win32_internal::FindKernelObject(mutex));
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!object->Release()) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}

namespace win32_testing {

void SetMutexFolder(const std::string& posixFolder) {
    std::lock_guard lock(registryMutex);
    folderOverride = posixFolder;
}

} // namespace win32_testing
