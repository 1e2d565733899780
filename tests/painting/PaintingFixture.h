// A playfield over a fake host whose window is a plain surface, with hand-made glyph patterns.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "painting/Playfield.h"
#include "platform/Host.h"
#include "platform/Surface.h"
#include "savedata/SavedFields.h"

class FakeHost : public Host {
public:
    Surface window;
    std::vector<Rect> invalidated;
    PixelOrder order = PixelOrder::Core;

    Surface& WindowSurface() override { return window; }
    void InvalidateWindow(Rect changed) override { invalidated.push_back(changed); }
    PixelOrder WindowOrder() override { return order; }

    void SetTimer(int, int) override {}
    void KillTimer(int) override {}
    int MessageBox(const std::string&, const std::string&, int) override { return IDOK; }
    int DoModal(CDialog&) override { return IDCANCEL; }
    bool ChooseColour(Rgb, Rgb&) override { return false; }
    void PlaySound(const std::string&) override {}
    std::int64_t CalendarSeconds() override { return 0; }
    UtcDate SystemTimeUtc() override { return {}; }
    int FullScreenClientHeight() override { return 768; }
    bool IsNtFamily() override { return true; }
    void CloseMainWindow() override {}
};

// An 8 x 8 pattern from eight rows of eight characters, '#' = set.
inline Pattern8 Art(const std::vector<std::string>& rows) {
    Pattern8 p{};
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) p[8 * r + c] = rows[r][c] == '#' ? 1 : 0;
    }
    return p;
}

// A scattered pattern whose top row spells n + 1 in binary, so no two are alike.
inline Pattern8 TestPattern(int n) {
    Pattern8 p{};
    unsigned state = 2654435761u * static_cast<unsigned>(n + 1);
    for (int i = 0; i < 64; ++i) {
        state = state * 1103515245u + 12345u;
        p[i] = static_cast<std::uint8_t>(i < 8 ? ((n + 1) >> i) & 1 : (state >> 16) & 1);
    }
    return p;
}

class PaintingTest : public ::testing::Test {
protected:
    static constexpr Rgb kSentinel = RGB(1, 2, 3);  // window pixels nothing has written

    PaintingTest() {
        for (int g = 0; g < 35; ++g) saved.letterFont[g] = TestPattern(g);
        for (int d = 0; d < 10; ++d) saved.digitFont[d] = TestPattern(100 + d);
        playfield.Create();
        SetWindow(640, 480);
    }

    // Sizes the window and sets the scales as the view does on a resize.
    void SetWindow(int width, int height) {
        host.window.Create(width, height, kSentinel);
        scaleX = width > 640 ? width / 640.0 : 1.0;
        scaleY = height > 480 ? height / 480.0 : 1.0;
        host.invalidated.clear();
    }

    void SetEraseColour(Rgb c) {
        saved.bgRed = RedOf(c);
        saved.bgGreen = GreenOf(c);
        saved.bgBlue = BlueOf(c);
    }

    // A second playfield over the same state and a copy of the composed playfield, to draw
    // expected pictures with.
    Playfield Twin() {
        Playfield twin(host, {saved, scaleX, scaleY, isNtFamily, playfieldHidden});
        twin.composeBuffer = playfield.composeBuffer;
        return twin;
    }

    SavedFields saved;
    double scaleX = 1.0;
    double scaleY = 1.0;
    bool isNtFamily = true;
    bool playfieldHidden = false;
    FakeHost host;
    Playfield playfield{host, {saved, scaleX, scaleY, isNtFamily, playfieldHidden}};
};
