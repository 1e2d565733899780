// New replay files beside each other in their folder, published by a link from a durable
// temporary file so that no file of a replay's name is ever half written.
#include "replay/ReplayFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "replay/ReplayFormat.h"

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// "name.ext" with "-N" before the extension for the Nth try.
std::string Numbered(const std::string& name, int n) {
    if (n == 1) return name;
    const std::size_t dot = name.rfind('.');
    const std::size_t at = dot == std::string::npos || dot == 0 ? name.size() : dot;
    return name.substr(0, at) + '-' + std::to_string(n) + name.substr(at);
}

}  // namespace

std::optional<std::filesystem::path> KeepReplayFile(const std::filesystem::path& folder,
                                                    const std::string& name,
                                                    const std::string& text) {
    if (name.empty() || name.find('/') != std::string::npos || name.front() == '.') return {};
    ::mkdir(folder.c_str(), 0777);  // as the umask allows; an existing folder stays
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.get() < 0) return {};

    std::random_device entropy;
    const std::string temporary = ".replay-" + std::to_string(entropy()) + ".tmp";
    {
        Descriptor fd(::openat(dir.get(), temporary.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.get() < 0) return {};
        if (!WriteAll(fd.get(), text) || ::fsync(fd.get()) != 0) {
            ::unlinkat(dir.get(), temporary.c_str(), 0);
            return {};
        }
    }
    std::optional<std::filesystem::path> written;
    bool links = true;  // a file system without hard links (the browser's) renames instead
    for (int n = 1; n <= 1000 && !written; ++n) {
        const std::string candidate = Numbered(name, n);
        if (links && ::linkat(dir.get(), temporary.c_str(), dir.get(), candidate.c_str(), 0) == 0) {
            written = folder / candidate;
        } else if (links && errno == EEXIST) {
            continue;
        } else {
            // Without links the check and the rename are two steps: only one program writes
            // such a folder (one page of the browser's), so no other takes the name between.
            links = false;
            struct stat taken {};
            if (::fstatat(dir.get(), candidate.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0) continue;
            if (errno != ENOENT) break;
            if (::renameat(dir.get(), temporary.c_str(), dir.get(), candidate.c_str()) != 0) break;
            written = folder / candidate;
        }
    }
    ::unlinkat(dir.get(), temporary.c_str(), 0);  // after a link, or when nothing was written
    ::fsync(dir.get());
    return written;
}

std::optional<std::string> ReadReplayFile(const std::filesystem::path& file) {
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {};
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > kMaxReplayBytes) break;  // the reader refuses it for its size
    }
    return text;
}
