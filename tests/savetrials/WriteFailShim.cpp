// A preloaded library for the save trials: makes the writes, flushes and renames of chosen
// files fail the way a broken or full device or a power cut makes them fail.
//
//   PIPSQUARE_SHIM_PATH     the files concerned: those whose path starts with it
//   PIPSQUARE_SHIM_EXACT    set: only the file of exactly that path
//   PIPSQUARE_SHIM_AFTER    bytes the files concerned may take in all before the failure
//   PIPSQUARE_SHIM_WRITE    what a write past them does: "kill" (the process dies at once,
//                           with the allowed bytes written), "eio" or "enospc"
//   PIPSQUARE_SHIM_FSYNC    "eio": every fsync of a file concerned fails
//   PIPSQUARE_SHIM_RENAME   "eio": every rename from a file concerned fails
//   PIPSQUARE_SHIM_HOLD     a path: the first rename from a file concerned first creates
//                           that file, then waits until it is removed
//
// A file made unnamed and linked in later keeps its unnamed path in /proc; the descriptors
// of such files linked in under a name concerned are remembered from linkat.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

long long taken = 0;  // bytes the files concerned took so far
constexpr int kRemembered = 4096;
bool linkedIn[kRemembered];  // descriptors of unnamed files linked in under a name concerned

const char* Setting(const char* name) {
    const char* value = getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

bool Concerns(const char* given) {
    const char* prefix = Setting("PIPSQUARE_SHIM_PATH");
    if (prefix == nullptr || given == nullptr) return false;
    char absolute[8192];
    const char* path = given;
    if (given[0] != '/') {
        char here[4096];
        if (getcwd(here, sizeof here) == nullptr) return false;
        snprintf(absolute, sizeof absolute, "%s/%s", here, given);
        path = absolute;
    }
    if (Setting("PIPSQUARE_SHIM_EXACT") != nullptr) return strcmp(path, prefix) == 0;
    return strncmp(path, prefix, strlen(prefix)) == 0;
}

bool ConcernsDescriptor(int fd) {
    if (fd >= 0 && fd < kRemembered && linkedIn[fd]) return true;
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0) return false;
    path[length] = '\0';
    return Concerns(path);
}

template <typename Function>
Function Real(Function, const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    static const auto real = Real(&write, "write");
    const char* mode = Setting("PIPSQUARE_SHIM_WRITE");
    if (mode == nullptr || !ConcernsDescriptor(fd)) return real(fd, data, size);
    const char* after = Setting("PIPSQUARE_SHIM_AFTER");
    const long long allowed = after != nullptr ? std::atoll(after) : 0;
    const long long left = allowed - taken;
    if (left >= static_cast<long long>(size)) {
        const ssize_t done = real(fd, data, size);
        if (done > 0) taken += done;
        return done;
    }
    if (left > 0) {
        const ssize_t done = real(fd, data, static_cast<size_t>(left));
        if (done > 0) taken += done;
        if (strcmp(mode, "kill") != 0) return done;  // a short write; the next one fails
    }
    if (strcmp(mode, "kill") == 0) {
        kill(getpid(), SIGKILL);
        pause();
    }
    errno = strcmp(mode, "enospc") == 0 ? ENOSPC : EIO;
    return -1;
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept {
    static const auto real = Real(&linkat, "linkat");
    const int result = real(fromFolder, from, toFolder, to, flags);
    int fd = -1;
    if (result == 0 && Concerns(to) && sscanf(from, "/proc/self/fd/%d", &fd) == 1 && fd >= 0 &&
        fd < kRemembered) {
        linkedIn[fd] = true;
    }
    return result;
}

int close(int fd) {
    static const auto real = Real(&close, "close");
    if (fd >= 0 && fd < kRemembered) linkedIn[fd] = false;
    return real(fd);
}

int fsync(int fd) {
    static const auto real = Real(&fsync, "fsync");
    const char* mode = Setting("PIPSQUARE_SHIM_FSYNC");
    if (mode != nullptr && ConcernsDescriptor(fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

int rename(const char* from, const char* to) noexcept {
    static const auto real = Real(&rename, "rename");
    if (Concerns(from)) {
        static bool held = false;
        const char* hold = Setting("PIPSQUARE_SHIM_HOLD");
        if (hold != nullptr && !held) {
            held = true;
            const int flag = open(hold, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (flag >= 0) close(flag);
            const struct timespec step = {0, 10 * 1000 * 1000};
            while (access(hold, F_OK) == 0) nanosleep(&step, nullptr);
        }
        if (Setting("PIPSQUARE_SHIM_RENAME") != nullptr) {
            errno = EIO;
            return -1;
        }
    }
    return real(from, to);
}

}  // extern "C"
