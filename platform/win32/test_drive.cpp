// The test drive (test_drive.h): the script, the frame clock, the key events and the shots.

#include "win32/test_drive.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include <SDL.h>
#include <sched.h>
#include <zlib.h>

#include "win32/sdl_window.h"
#include "win32/win32_testing.h"

namespace win32_internal {
namespace {

constexpr std::uint64_t kNanosecondsPerMillisecond = 1000000;

// Real time plus every frame-pacing sleep the main thread was spared: time never runs slower
// than real time (other threads' time-outs still end), and a frame that took less than its
// share of a second is over at once.
class FrameClock final : public win32_testing::Clock {
public:
    // The constructing thread counts as the main thread. Install builds the clock during static
    // initialisation, so the clock must not be created from a worker.
    FrameClock() : mainThread_(std::this_thread::get_id()) {}

    // Both parts only grow, so the sum never runs backwards. The skipped part is atomic because
    // any thread may read the time while the main thread adds to it.
    std::uint64_t NowNanoseconds() override { return RealNanoseconds() + skipped_.load(); }

    // On the main thread a sleep becomes an addition to the clock: 16 milliseconds move it forward
    // by 16,000,000 ns at once, and the yield still gives other threads a chance to run. Other
    // threads really sleep.
    void SleepMilliseconds(DWORD milliseconds) override {
        if (std::this_thread::get_id() == mainThread_) {
            skipped_ += std::uint64_t{milliseconds} * kNanosecondsPerMillisecond;
            sched_yield();
            return;
        }
        if (milliseconds == 0) {
            sched_yield();
            return;
        }
        // Split because tv_nsec must stay below one second: 1500 ms becomes 1 s and 500,000,000
        // ns.
        timespec left{static_cast<std::time_t>(milliseconds / 1000),
                      static_cast<long>((milliseconds % 1000) * kNanosecondsPerMillisecond)};
        // An interrupting signal leaves the remaining time in `left`, so the loop sleeps only the
        // rest.
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }

private:
    static std::uint64_t RealNanoseconds() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u +
               static_cast<std::uint64_t>(now.tv_nsec);
    }

    std::thread::id mainThread_;
    std::atomic<std::uint64_t> skipped_{0};
};

// Both ends are inclusive; a single frame has `from` equal to `to`.
struct HeldRange {
    int from = 0;
    int to = 0;
    SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
};

// The state that the functions below share. While `on` is false, the frame and message box hooks
// return without doing anything.
struct Drive {
    bool on = false;
    std::string folder; // the script's folder, with its trailing '/'
    std::vector<HeldRange> held;
    std::multimap<int, std::string> shots; // frame -> file name without ".png"
    // Kept in the order of pressing, which QueueKeyChanges relies on to release in reverse.
    std::vector<SDL_Scancode> pressed;     // what the events left held
    int frame = 0;                         // presented frames so far
    std::unique_ptr<FrameClock> clock;
};

// Built on first call, so Install can use it during static initialisation, whatever order the
// globals are set up in.
Drive& State() {
    static Drive drive;
    return drive;
}

bool IsModifier(SDL_Scancode key) {
    return key == SDL_SCANCODE_LALT || key == SDL_SCANCODE_RALT || key == SDL_SCANCODE_LSHIFT ||
           key == SDL_SCANCODE_RSHIFT || key == SDL_SCANCODE_LCTRL || key == SDL_SCANCODE_RCTRL;
}

// An ordinary key gives KMOD_NONE, which is zero, so ModifiersOf can combine the results of all
// held keys without sorting them first.
Uint16 ModifierOf(SDL_Scancode key) {
    switch (key) {
    case SDL_SCANCODE_LALT:
        return KMOD_LALT;
    case SDL_SCANCODE_RALT:
        return KMOD_RALT;
    case SDL_SCANCODE_LSHIFT:
        return KMOD_LSHIFT;
    case SDL_SCANCODE_RSHIFT:
        return KMOD_RSHIFT;
    case SDL_SCANCODE_LCTRL:
        return KMOD_LCTRL;
    case SDL_SCANCODE_RCTRL:
        return KMOD_RCTRL;
    default:
        return KMOD_NONE;
    }
}

// "10-20" or "30"; false for anything else.
bool ParseFrames(const std::string& text, int* from, int* to) {
    char* end = nullptr;
    const long first = std::strtol(text.c_str(), &end, 10);
    long last = first;
    if (end == text.c_str() || first < 0) return false;
    // For "10-20" the first number stops at the '-' and the second is read after it; "30" skips
    // this and keeps `last` equal to `first`. "20-10" and "10-" are refused.
    if (*end == '-') {
        const char* second = end + 1;
        last = std::strtol(second, &end, 10);
        if (end == second || last < first) return false;
    }
    // Anything left over, as in "30x", is refused. Since `first` is not above `last`, the one
    // upper limit keeps both within an int. The outputs are written only on success.
    if (*end != '\0' || last > 10000000) return false;
    *from = static_cast<int>(first);
    *to = static_cast<int>(last);
    return true;
}

// Reads the script; a line it cannot take is reported on the standard error and skipped.
void LoadScript(Drive& drive, const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "test drive: cannot read %s\n", path.c_str());
        return;
    }
    const std::size_t slash = path.rfind('/');
    // "a/b/run.txt" gives "a/b/" and a bare "run.txt" gives "./", so file names can simply be
    // appended.
    drive.folder = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        // Without a '#', find returns npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string order;
        std::string frames;
        // Blank and comment-only lines pass silently but still count, so reported line numbers
        // match the file.
        if (!(words >> order)) continue;
        int from = 0;
        int to = 0;
        const bool framesRead =
            static_cast<bool>(words >> frames) && ParseFrames(frames, &from, &to);
        bool taken = framesRead && (order == "keys" || order == "shot");
        if (taken && order == "keys") {
            std::string name;
            while (words >> name) {
                // Words are split at white space, so a key name with a space is written with '_'
                // and turned back here before SDL looks it up.
                std::replace(name.begin(), name.end(), '_', ' ');
                const SDL_Scancode key = SDL_GetScancodeFromName(name.c_str());
                if (key == SDL_SCANCODE_UNKNOWN) {
                    taken = false;
                    break;
                }
                drive.held.push_back({from, to, key});
            }
        } else if (taken) {
            std::string name;
            // A shot needs a single frame, not a range, and a name without '/', which keeps the
            // picture directly in the script's folder.
            taken = static_cast<bool>(words >> name) && from == to &&
                    name.find('/') == std::string::npos;
            if (taken) drive.shots.emplace(from, name);
        }
        if (!taken) {
            std::fprintf(stderr, "test drive: %s line %d not understood: %s\n", path.c_str(),
                         number, line.c_str());
        }
    }
}

// An unset or empty variable leaves everything off. Otherwise the drive is on even if the script
// cannot be read: it then holds no orders, but the frame clock still applies. The drive owns the
// clock; SetClock gets only a raw pointer, so the object has to stay in `drive.clock`.
bool Install() {
    const char* script = std::getenv("VELKAN_TEST_DRIVE");
    if (script == nullptr || script[0] == '\0') return false;
    Drive& drive = State();
    drive.on = true;
    LoadScript(drive, script);
    drive.clock = std::make_unique<FrameClock>();
    win32_testing::SetClock(drive.clock.get());
    return true;
}

// Runs before main: the frame clock must be the one the program starts on.
[[maybe_unused]] const bool g_installed = Install();

// Ranges that overlap on the same key yield it once. For "keys 10 Z Left_Alt", frame 10 gives Left
// Alt and then Z; apart from modifiers, the script's order is kept.
std::vector<SDL_Scancode> HeldIn(const Drive& drive, int frame) {
    std::vector<SDL_Scancode> keys;
    for (const HeldRange& range : drive.held) {
        if (frame >= range.from && frame <= range.to &&
            std::find(keys.begin(), keys.end(), range.key) == keys.end()) {
            keys.push_back(range.key);
        }
    }
    // Modifiers go down first and up last, as a player's fingers do.
    std::stable_partition(keys.begin(), keys.end(), IsModifier);
    return keys;
}

// Pushing an event does not change SDL's own keyboard state, so the modifiers have to be passed in
// and written into the event.
void PushKey(SDL_Scancode key, bool down, Uint16 modifiers) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    SDL_Window* window = SdlWindowOf(MainSdlWindow());
    event.key.windowID = window != nullptr ? SDL_GetWindowID(window) : 0;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    event.key.keysym.sym = SDL_GetKeyFromScancode(key);
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
}

Uint16 ModifiersOf(const std::vector<SDL_Scancode>& keys) {
    Uint16 modifiers = KMOD_NONE;
    for (SDL_Scancode key : keys)
        modifiers |= ModifierOf(key);
    return modifiers;
}

// Compares what is down now with what the next frame wants and sends only the differences, so a
// key held over many frames gets one press and one release, without repeats.
void QueueKeyChanges(Drive& drive, int nextFrame) {
    const std::vector<SDL_Scancode> next = HeldIn(drive, nextFrame);
    std::vector<SDL_Scancode>& pressed = drive.pressed;
    // Releases from the last pressed back, so modifiers are let go last.
    for (std::size_t i = pressed.size(); i-- > 0;) {
        const SDL_Scancode key = pressed[i];
        if (std::find(next.begin(), next.end(), key) == next.end()) {
            // Erased before the event is built, so the modifiers describe the keyboard after the
            // release: letting go of Alt no longer reports Alt. Walking backwards keeps the
            // indices still to be visited valid.
            pressed.erase(pressed.begin() + static_cast<std::ptrdiff_t>(i));
            PushKey(key, false, ModifiersOf(pressed));
        }
    }
    for (SDL_Scancode key : next) {
        if (std::find(pressed.begin(), pressed.end(), key) == pressed.end()) {
            // Added before the event is built, so a modifier's own press already carries its flag,
            // and a Z pressed after Left Alt carries KMOD_LALT.
            pressed.push_back(key);
            PushKey(key, true, ModifiersOf(pressed));
        }
    }
}

// Most significant byte first, as PNG stores its numbers: 640 is written as 00 00 02 80.
void PutBig32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(value >> shift));
}

// The length counts the data alone, while the checksum covers the type as well: the 13 bytes of
// IHDR data give length 13 and a checksum over 17 bytes. `start` is an offset because the appends
// may move the string's buffer, so the pointer is formed only after them.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out += data;
    const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
    PutBig32(out, static_cast<std::uint32_t>(crc32(0, bytes, static_cast<uInt>(data.size() + 4))));
}

} // namespace

bool IsTestDriveOn() {
    return State().on;
}

void OnTestDriveFrame(const std::function<bool(PresentedPicture&)>& readBack) {
    Drive& drive = State();
    if (!drive.on) return;
    // The number is taken before the shots and the counter moves on even if none is wanted, so the
    // first presented frame is 0.
    const int frame = drive.frame++;
    // A frame may have several shots, each read back and written under its own name. Frames
    // without one never call `readBack`.
    for (auto [shot, last] = drive.shots.equal_range(frame); shot != last; ++shot) {
        PresentedPicture picture;
        const std::string path = drive.folder + shot->second + ".png";
        if (!readBack(picture) || !WritePicturePng(path, picture)) {
            std::fprintf(stderr, "test drive: frame %d not written to %s\n", frame, path.c_str());
            // A failed shot gets no line in shots.txt, but the remaining shots and the key changes
            // still go ahead.
            continue;
        }
        // What the picture cannot show: whether the window was full screen (a screen without
        // a window manager leaves a full-screen window at its size).
        SDL_Window* window = SdlWindowOf(MainSdlWindow());
        // The desktop flag contains the plain full-screen bit, so this test matches either kind of
        // full screen.
        const bool full =
            window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (std::FILE* list = std::fopen((drive.folder + "shots.txt").c_str(), "a")) {
            std::fprintf(list, "%d %s %dx%d %s\n", frame, shot->second.c_str(), picture.width,
                         picture.height, full ? "full-screen" : "window");
            std::fclose(list);
        }
    }
    // Keys for frame 10 are queued while frame 9 is presented. A range starting at frame 0 is
    // therefore pressed from frame 1.
    QueueKeyChanges(drive, frame + 1);
}

bool AnswerTestDriveBox(const std::string& captionUtf8, const std::string& textUtf8, UINT type,
                        int* answer) {
    const Drive& drive = State();
    if (!drive.on) return false;
    if (std::FILE* file = std::fopen((drive.folder + "messages.txt").c_str(), "a")) {
        std::fprintf(file, "%s|%s\n", captionUtf8.c_str(), textUtf8.c_str());
        std::fclose(file);
    }
    // The low four bits select the button set; icon and other flags lie above them. MB_YESNO with
    // a question icon is 0x24, which masks to 4 and is answered IDNO. Sets not named here get
    // IDOK.
    const UINT buttons = type & 0xF;
    *answer = buttons == MB_YESNO ? IDNO : buttons == MB_OKCANCEL ? IDCANCEL : IDOK;
    return true;
}

bool WritePicturePng(const std::string& posixPath, const PresentedPicture& picture) {
    // The exact size match is what makes the pixel indexing below stay within the vector.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height)) {
        return false;
    }
    // Rows of filter 0 and R, G, B bytes.
    std::string raw;
    // Each row takes one filter byte and three bytes per pixel: 640x480 needs 480 * 1921 = 922,080
    // bytes.
    raw.reserve(std::size_t(picture.height) * (1 + std::size_t(picture.width) * 3));
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back('\0');
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t pixel = picture.pixels[std::size_t(y) * picture.width + x];
            // The casts keep the low eight bits, so 0x00FF8000 is stored as FF 80 00.
            raw.push_back(static_cast<char>(pixel >> 16));
            raw.push_back(static_cast<char>(pixel >> 8));
            raw.push_back(static_cast<char>(pixel));
        }
    }
    // The worst-case size, so compress2 cannot run out of room. The call replaces `packedSize`
    // with the length really used, and the resize below cuts off the rest.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_SPEED) != Z_OK) {
        return false;
    }
    packed.resize(packedSize);

    std::string header;
    PutBig32(header, static_cast<std::uint32_t>(picture.width));
    PutBig32(header, static_cast<std::uint32_t>(picture.height));
    // The explicit length is needed because the literal holds zero bytes; without it the string
    // would end after the first two.
    header +=
        std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", std::string());

    // The temporary file sits beside the target, so the rename stays within one folder and
    // replaces an older picture in a single step.
    const std::string temporary = posixPath + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose comes first in the condition so the file is closed even after a short write; it can
    // also report buffered data that failed to reach the file.
    if (std::fclose(file) != 0 || !written) {
        std::remove(temporary.c_str());
        return false;
    }
    // Whole or not at all: a reader never sees half a picture.
    return std::rename(temporary.c_str(), posixPath.c_str()) == 0;
}

} // namespace win32_internal
