// Writes a picture as XPM text: a palette of the colours it uses, then one line per row.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "tools/pictures/Icon.h"

namespace {

// Every printable character but the quote and the backslash, which would need escaping.
std::string CodeCharacters() {
    std::string chars;
    // The last character is 126, one below the limit of a signed char, so the counter cannot wrap.
    for (char c = ' '; c <= '~'; ++c) {
        if (c != '"' && c != '\\') chars.push_back(c);
    }
    return chars;
}

}  // namespace

std::string ToXpm(const Surface& picture, const std::string& name) {
    std::vector<Rgb> colours(picture.Pixels().begin(), picture.Pixels().end());
    // Sorting comes first because unique drops only equal neighbours.
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());

    const std::string chars = CodeCharacters();
    const std::size_t base = chars.size();
    // The 95 printable characters less two leave 93. Up to 93 colours take one character each; two
    // characters tell 93 * 93 = 8649 apart.
    const int perPixel = colours.size() <= base ? 1 : 2;
    std::map<Rgb, std::string> codes;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // With two characters, colour 95 gets chars[1] and chars[2], which are "!" and "#".
        codes[colours[i]] = perPixel == 1 ? std::string(1, chars[i])
                                          : std::string{chars[i / base], chars[i % base]};
    }

    std::string out = "/* XPM */\nstatic const char *" + name + "[] = {\n";
    char line[64];
    std::snprintf(line, sizeof line, "\"%d %d %zu %d\",\n", picture.Width(), picture.Height(),
                  colours.size(), perPixel);
    out += line;
    for (Rgb c : colours) {
        // Pure black becomes the transparent colour, so a picture cannot show opaque black; a
        // near-black stays visible.
        if (c == 0) {
            out += "\"" + codes[c] + " c None\",\n";
        } else {
            std::snprintf(line, sizeof line, " c #%02X%02X%02X\",\n", RedOf(c), GreenOf(c),
                          BlueOf(c));
            out += "\"" + codes[c] + line;
        }
    }
    for (int y = 0; y < picture.Height(); ++y) {
        out += "\"";
        // The palette was gathered from these same pixels, so each lookup finds a code and adds no
        // empty entry.
        for (int x = 0; x < picture.Width(); ++x) out += codes[picture.Pixel(x, y)];
        // The rows are entries of a C array, and the last goes without a comma.
        out += y + 1 < picture.Height() ? "\",\n" : "\"\n";
    }
    out += "};\n";
    return out;
}
