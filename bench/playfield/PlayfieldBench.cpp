// Measures presenting the playfield at the window scales players use, one card's repaint, and
// for comparison plain copies of a doubled and a four-times frame and (with Qt) Qt's smooth
// scaling of a frame.
// After the usual table it prints every path as a ratio to the frame copy of the same run, so
// figures from machines and loads of every kind compare.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/MedianTimes.h"
#include "hosts/headless/HeadlessHost.h"
#include "platform/RasterOps.h"
#include "savedata/FDSerial.h"
#include "view/CFdWinView.h"

#ifdef PIPSQUARE_BENCH_QT
#include <QImage>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// A view on the headless host showing the title screen in a window of the given size, over the
// background picture or, with solid, a solid erase colour. Run from the game folder it uses the
// installed font and pictures; elsewhere it draws without them, which costs the presentation
// the same.
struct TitleView {
    TitleView(int width, int height, bool solid = false)
        : host(HeadlessOptions{}, out), view(host) {
        FDSerial record;
        if (record.Load("FDWin.dat") == StatusCurrent) view.TakeSavedData(record);
        if (solid) view.bgRed = view.bgGreen = view.bgBlue = 60;
        view.OnCreate();
        host.ResizeClient(width, height);
        view.OnSize(width, height);
    }

    std::ostringstream out;
    HeadlessHost host;
    CFdWinView view;
};

void PresentAll(benchmark::State& state, int width, int height, bool solid = false) {
    TitleView title(width, height, solid);
    for (auto _ : state) {
        title.view.PresentAll();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * width * height * 4);
}

void BM_PresentAll_640x480(benchmark::State& state) {
    PresentAll(state, 640, 480);
}
void BM_PresentAll_1280x960(benchmark::State& state) {
    PresentAll(state, 1280, 960);
}
void BM_PresentAll_1000x750_Halftone(benchmark::State& state) {
    PresentAll(state, 1000, 750);
}
// The same at each vector width the processor has.
void HalftoneAt(benchmark::State& state, int bytes) {
    if (!UseHalftoneVectorBytes(bytes)) {
        state.SkipWithError("not on this processor");
        return;
    }
    PresentAll(state, 1000, 750);
    UseHalftoneVectorBytes(0);
}
void BM_PresentAll_1000x750_Halftone16(benchmark::State& state) {
    HalftoneAt(state, 16);
}
void BM_PresentAll_1000x750_Halftone32(benchmark::State& state) {
    HalftoneAt(state, 32);
}
// Full screen at four times (a 4K display): every pixel replicated.
void BM_PresentAll_2560x1920_Whole(benchmark::State& state) {
    PresentAll(state, 2560, 1920);
}
// A solid erase colour shows the playfield itself, doubled without smoothing.
void BM_PresentAll_1280x960_Solid(benchmark::State& state) {
    PresentAll(state, 1280, 960, true);
}

// One face-up card place redrawn and presented during a round, at twice the size.
void BM_DrawCardSlot_1280x960(benchmark::State& state) {
    TitleView title(1280, 960);
    CFdWinView& view = title.view;
    view.screenPhase = Playing;
    view.cards[0].Place(300, 200, 0);
    view.cards[0].SetNumber(2 * 13 + 8);
    view.cards[0].TurnFaceUp();
    view.cards[0].SetTag(7);
    for (auto _ : state) {
        view.DrawCardSlot(0);
        benchmark::ClobberMemory();
    }
}

// The floor: copying a frame of 32-bit pixels once.
void MemcpyFrame(benchmark::State& state, std::size_t width, std::size_t height) {
    const std::size_t pixels = width * height;
    std::vector<std::uint32_t> from(pixels, 0x00336699u), to(pixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), pixels * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels * 4));
}

void BM_MemcpyFrame_1280x960(benchmark::State& state) {
    MemcpyFrame(state, 1280, 960);
}
// The floor of the four-times frame.
void BM_MemcpyFrame_2560x1920(benchmark::State& state) {
    MemcpyFrame(state, 2560, 1920);
}

#if defined(__x86_64__)
// The halftone's anchor: a plain box filter with AVX2 doing the same work, 640 x 480 to
// 1000 x 750, each destination pixel the average of the two-by-two block at its place: the
// two rows averaged, then each pixel with its right neighbour, four destination pixels a step.
__attribute__((target("avx2"))) void BoxFilter(const std::uint32_t* src, int sw, std::uint32_t* dst,
                                               int dw, int dh, const std::int32_t* columnAt,
                                               const std::int32_t* rowAt, std::uint32_t* mixed) {
    for (int y = 0; y < dh; ++y) {
        const std::uint32_t* a = src + static_cast<std::ptrdiff_t>(rowAt[y]) * sw;
        const std::uint32_t* b = a + sw;
        for (int x = 0; x < sw; x += 8) {  // sw is a multiple of 8
            const __m256i top = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + x));
            const __m256i bottom = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + x));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(mixed + x),
                                _mm256_avg_epu8(top, bottom));
        }
        std::uint32_t* out = dst + static_cast<std::ptrdiff_t>(y) * dw;
        int x = 0;
        const __m256i evens = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
        const auto pair = [&](int d) {
            long long v;
            std::memcpy(&v, mixed + columnAt[d], sizeof v);
            return v;
        };
        for (; x + 4 <= dw; x += 4) {
            // Four pixels and their right neighbours, averaged, the four answers packed.
            const __m256i v = _mm256_setr_epi64x(pair(x), pair(x + 1), pair(x + 2), pair(x + 3));
            const __m256i mean = _mm256_avg_epu8(v, _mm256_srli_epi64(v, 32));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                             _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(mean, evens)));
        }
        for (; x < dw; ++x) {
            const std::uint32_t l = mixed[columnAt[x]], r = mixed[columnAt[x] + 1];
            out[x] = (l | r) - (((l ^ r) >> 1) & 0x7F7F7F7Fu);  // bytewise rounded average
        }
    }
}

void BM_BoxFilterAvx2_640x480_To_1000x750(benchmark::State& state) {
    if (!__builtin_cpu_supports("avx2")) {
        state.SkipWithError("not on this processor");
        return;
    }
    constexpr int sw = 640, sh = 480, dw = 1000, dh = 750;
    TitleView title(sw, sh);
    const Surface& playfield = title.view.playfield.composeBuffer;
    std::vector<std::int32_t> columnAt(dw), rowAt(dh);
    for (int x = 0; x < dw; ++x) columnAt[x] = std::min(x * sw / dw, sw - 2);
    for (int y = 0; y < dh; ++y) rowAt[y] = std::min(y * sh / dh, sh - 2);
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(dw) * dh), mixed(sw);
    for (auto _ : state) {
        BoxFilter(playfield.Row(0), sw, frame.data(), dw, dh, columnAt.data(), rowAt.data(),
                  mixed.data());
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * dw * dh * 4);
}
BENCHMARK(BM_BoxFilterAvx2_640x480_To_1000x750)->Unit(benchmark::kMicrosecond);
#endif

#ifdef PIPSQUARE_BENCH_QT
// What a host scaling the 640 x 480 playfield itself would pay: Qt's smooth scaling to 1000 x 750.
void BM_QtSmoothScale_640x480_To_1000x750(benchmark::State& state) {
    TitleView title(640, 480);
    const Surface& playfield = title.view.playfield.composeBuffer;
    QImage frame(kPlayfieldWidth, kPlayfieldHeight, QImage::Format_RGB32);
    for (int y = 0; y < kPlayfieldHeight; ++y) {
        const Rgb* row = playfield.Row(y);
        auto* out = reinterpret_cast<std::uint32_t*>(frame.scanLine(y));
        for (int x = 0; x < kPlayfieldWidth; ++x) out[x] = 0xFF000000u | row[x];
    }
    for (auto _ : state) {
        const QImage scaled =
            frame.scaled(1000, 750, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 1000 * 750 * 4);
}
BENCHMARK(BM_QtSmoothScale_640x480_To_1000x750)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK(BM_PresentAll_640x480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentAll_1280x960)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentAll_1000x750_Halftone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentAll_1000x750_Halftone16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentAll_1000x750_Halftone32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentAll_1280x960_Solid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentAll_2560x1920_Whole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawCardSlot_1280x960)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyFrame_1280x960)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyFrame_2560x1920)->Unit(benchmark::kMicrosecond);

namespace {

constexpr const char* kFloor = "BM_MemcpyFrame_1280x960";

// The console table, and then each path's time (the median when repeated) over the frame copy's.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    // Coloured on a terminal only, like the library's own table.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        times_.Take(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const double floor = times_.Of(kFloor);
        if (floor <= 0) return;
        std::ostream& out = GetOutputStream();
        char line[128];
        std::snprintf(line, sizeof line, "\n%-40s %12s %10s\n", "path", "time (us)", "x memcpy");
        out << line;
        for (const std::string& name : times_.Order()) {
            std::snprintf(line, sizeof line, "%-40s %12.1f %10.2f\n", name.c_str(), times_.Of(name),
                          times_.Of(name) / floor);
            out << line;
        }
    }

private:
    MedianTimes times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
