// Parsing of the pattern-art text files into the four pattern tables.
#include "savedata/PatternArt.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace {

// The order is the table order: entry i of a label list names entry i of the table ReadTable
// fills, so reordering a list also means reordering the text file and changes which index holds
// each pattern.
constexpr std::array<std::string_view, 4> kSuitLabels = {"club", "diamond", "heart", "spade"};
constexpr std::array<std::string_view, 13> kRankLabels = {"2", "3",  "4", "5", "6", "7", "8",
                                                          "9", "10", "J", "Q", "K", "A"};
constexpr std::array<std::string_view, 35> kLetterLabels = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J",  "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z", "!", "\"", "'", ",", "-", ".", "=", "?", "_"};
constexpr std::array<std::string_view, 10> kDigitLabels = {"0", "1", "2", "3", "4",
                                                           "5", "6", "7", "8", "9"};

// Joins the parts as source:line: what, for example "suits.txt:9: row must be 7 wide"; since it
// never returns, the parser's checks need no return of their own.
[[noreturn]] void Malformed(const std::string& source, int line, const std::string& what) {
    throw std::runtime_error(source + ":" + std::to_string(line) + ": " + what);
}

// Reads one file and copies its pictures into the table, checking labels and count.
template <std::size_t N, typename Table>
void ReadTable(const std::filesystem::path& file, int size,
               const std::array<std::string_view, N>& labels, Table& table) {
    const std::vector<ArtPicture> pictures = ReadPatternArt(file, size);
    // This check keeps pictures[i] in range in the loop below.
    if (pictures.size() != N) {
        throw std::runtime_error(file.string() + ": " + std::to_string(pictures.size()) +
                                 " pictures, expected " + std::to_string(N));
    }
    for (std::size_t i = 0; i < N; ++i) {
        // The label is compared before its copy, so a mismatch at picture i leaves entries 0 to i
        // - 1 already replaced. The message counts pictures from 0.
        if (pictures[i].label != labels[i]) {
            throw std::runtime_error(file.string() + ": picture " + std::to_string(i) + " is [" +
                                     pictures[i].label + "], expected [" + std::string(labels[i]) +
                                     "]");
        }
        // The length comes from the picture, size x size bytes, so size must match the table's
        // pattern type: 7 for Pattern7, 8 for Pattern8.
        std::copy(pictures[i].pixels.begin(), pictures[i].pixels.end(), table[i].begin());
    }
}

}  // namespace

std::vector<ArtPicture> ParsePatternArt(std::istream& in, int size, const std::string& source) {
    std::vector<ArtPicture> pictures;
    int rowsLeft = 0;  // rows still expected for the last picture
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // getline removes only the newline; a carriage return left in place would make a row one
        // character too wide and hide a label's closing bracket.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == ';') {
            // A ';' line may stand between the rows of a picture, but a blank line there is an
            // error.
            if (rowsLeft > 0 && line.empty()) Malformed(source, lineNumber, "picture cut short");
            continue;
        }
        if (line.front() == '[') {
            if (rowsLeft > 0) Malformed(source, lineNumber, "picture cut short");
            // The shortest label is "[A]", three characters, so a name is never empty.
            if (line.size() < 3 || line.back() != ']') {
                Malformed(source, lineNumber, "label must be written [name]");
            }
            pictures.push_back({line.substr(1, line.size() - 2), {}});
            rowsLeft = size;
            continue;
        }
        // This also catches a surplus row: after seven rows of a size 7 picture rowsLeft is 0
        // again.
        if (rowsLeft == 0) Malformed(source, lineNumber, "row outside a picture");
        if (line.size() != static_cast<std::size_t>(size)) {
            Malformed(source, lineNumber, "row must be " + std::to_string(size) + " wide");
        }
        for (char c : line) {
            if (c != '#' && c != '.') Malformed(source, lineNumber, "only '#' and '.' allowed");
            pictures.back().pixels.push_back(c == '#' ? 1 : 0);
        }
        --rowsLeft;
    }
    // Input that ends inside a picture has no later line to trigger the checks above.
    if (rowsLeft > 0) Malformed(source, lineNumber, "picture cut short at the end");
    return pictures;
}

std::vector<ArtPicture> ReadPatternArt(const std::filesystem::path& file, int size) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be opened");
    return ParsePatternArt(in, size, file.string());
}

void ReadPatternTables(const std::filesystem::path& folder, SavedFields& into) {
    // The files are read in turn, so an exception from a later one leaves the earlier tables
    // already filled.
    ReadTable(folder / "suits.txt", 7, kSuitLabels, into.suitPictures);
    ReadTable(folder / "ranks.txt", 7, kRankLabels, into.rankPictures);
    ReadTable(folder / "letters.txt", 8, kLetterLabels, into.letterFont);
    ReadTable(folder / "digits.txt", 8, kDigitLabels, into.digitFont);
}
