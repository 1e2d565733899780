// Measures presenting the playfield at the window scales players use, one card's repaint, and
// for comparison plain copies of a doubled and a four-times frame and (with Qt) Qt's smooth
// scaling of a frame.
// After the usual table it prints every path as a ratio to the frame copy of the same run, so
// figures from machines and loads of every kind compare.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/headless/HeadlessHost.h"
#include "savedata/FDSerial.h"
#include "view/CFdWinView.h"

#ifdef PIPSQUARE_BENCH_QT
#include <QImage>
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
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            const std::string name = run.run_name.function_name;
            if (median || !medians_.count(name)) times_[name] = run.GetAdjustedRealTime();
            if (median) medians_[name] = true;
            if (!seen_.count(name)) order_.push_back(name);
            seen_[name] = true;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto floor = times_.find(kFloor);
        if (floor == times_.end() || floor->second <= 0) return;
        std::ostream& out = GetOutputStream();
        char line[128];
        std::snprintf(line, sizeof line, "\n%-40s %12s %10s\n", "path", "time (us)", "x memcpy");
        out << line;
        for (const std::string& name : order_) {
            std::snprintf(line, sizeof line, "%-40s %12.1f %10.2f\n", name.c_str(), times_[name],
                          times_[name] / floor->second);
            out << line;
        }
    }

private:
    std::vector<std::string> order_;
    std::map<std::string, double> times_;
    std::map<std::string, bool> medians_, seen_;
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
