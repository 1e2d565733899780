// The helpers every fuzz target links: the finding check, the scratch folder, file bytes.
#include "fuzz/FuzzTarget.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

// Unlike assert, this check also works in builds that define NDEBUG.
void FuzzRequire(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

namespace {

// Prefers /dev/shm if it exists and can be written to, otherwise the system's temporary folder.
// mkdtemp replaces the X characters inside `pattern` itself, so after the call the string is the
// path of the new folder.
fs::path MakeScratchFolder() {
    std::error_code error;
    fs::path base = "/dev/shm";
    if (!fs::is_directory(base, error) || ::access(base.c_str(), W_OK) != 0) {
        base = fs::temp_directory_path();
    }
    std::string pattern = (base / "pipsquare-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

struct Scratch {
    fs::path folder = MakeScratchFolder();
    // The error_code form reports a failed removal without throwing, since an exception leaving a
    // destructor would end the program.
    ~Scratch() {
        std::error_code error;
        fs::remove_all(folder, error);
    }
};

}  // namespace

const fs::path& ScratchFolder() {
    // Made on the first call, so a target that never asks gets no folder; the reference stays
    // valid until exit.
    static const Scratch scratch;
    return scratch.folder;
}

void WriteFileBytes(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // If opening failed, the stream is already in a failed state and this does nothing, so the
    // check below covers the open too.
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FuzzRequire(static_cast<bool>(out), "the scratch file can be written");
}

// Empty text counts as well-formed. The lead byte gives the length and the top bits, and each
// following byte adds six more: C3 A9 starts with code 3 and becomes (3 << 6) | 0x29 = 0xE9.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07u;
        } else {
            // A continuation byte with no lead, or a byte from F8 up.
            return false;
        }
        // A sequence cut off by the end is refused here, before the loop would read past the text.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past the last code point are not UTF-8.
        constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the 0x80 that two bytes must reach; ED A0 80 gives the
        // surrogate 0xD800, and F4 90 80 80 gives 0x110000.
        if (code < kLeast[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return false;
        }
        i += length;
    }
    return true;
}
