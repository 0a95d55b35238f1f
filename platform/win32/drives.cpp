// Drive letters, which Linux does not have: every root reads "no such drive" unless a test
// sets up CD-ROM drives.

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

// Answers drive queries from a list of simulated CD-ROM drives that tests install. Both queries
// reduce the root to an upper-case letter and look it up under the mutex, which guards the list
// because it may be replaced while another thread reads.
std::mutex drivesMutex;
std::vector<win32_testing::CdromDrive> testDrives;

// The drive letter of a root of the form "D:\" (or "D:"), upper case; 0 for anything else.
char DriveLetter(LPCSTR root) {
    // The tests run left to right and stop at the terminator, so a short string is not read past
    // its end. "d:" and "D:/" pass, "D:\music" does not.
    if (root == nullptr || root[0] == '\0' || root[1] != ':' ||
        (root[2] != '\0' && !((root[2] == '\\' || root[2] == '/') && root[3] == '\0'))) {
        return 0;
    }
    const char letter = root[0];
    if (letter >= 'a' && letter <= 'z') {
        return static_cast<char>(letter - 'a' + 'A');
    }
    return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

// Hands out a copy, so the caller can use the label after the lock is released.
bool FindTestDrive(char letter, win32_testing::CdromDrive* drive) {
    const std::lock_guard lock(drivesMutex);
    for (const win32_testing::CdromDrive& candidate : testDrives) {
        if (candidate.letter == letter) {
            *drive = candidate;
            return true;
        }
    }
    return false;
}

} // namespace

UINT GetDriveTypeA(LPCSTR root) {
    win32_testing::CdromDrive drive;
    const char letter = DriveLetter(root);
    // A drive without a disc still counts as a CD-ROM drive; only the volume query looks at
    // hasDisc.
    return letter != 0 && FindTestDrive(letter, &drive) ? DRIVE_CDROM : DRIVE_NO_ROOT_DIR;
}

BOOL GetVolumeInformationA(LPCSTR root, LPSTR name, DWORD nameSize, DWORD* serialNumber,
                           DWORD* maximumComponentLength, DWORD* fileSystemFlags,
                           LPSTR fileSystemName, DWORD /*fileSystemNameSize*/) {
    // Only the label can be supplied, so a request for anything else fails before the drive is
    // looked up.
    if (serialNumber != nullptr || maximumComponentLength != nullptr ||
        fileSystemFlags != nullptr || fileSystemName != nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    win32_testing::CdromDrive drive;
    const char letter = DriveLetter(root);
    if (letter == 0 || !FindTestDrive(letter, &drive)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (!drive.hasDisc) {
        SetLastError(ERROR_NOT_READY);
        return FALSE;
    }
    if (name != nullptr) {
        // The size must include the zero: an 8-byte label needs nameSize 9 or more.
        if (nameSize <= drive.label.size()) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        std::memcpy(name, drive.label.c_str(), drive.label.size() + 1);
    }
    return TRUE;
}

void win32_testing::SetCdromDrives(std::vector<CdromDrive> drives) {
    const std::lock_guard lock(drivesMutex);
    testDrives = std::move(drives);
}
