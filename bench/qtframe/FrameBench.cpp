// Measures what a player's frame costs on the desktop program: the whole playfield presented
// by the core straight into the window's backing store and painted by the client area, at 1:1,
// doubled, and smoothed, each beside the plain copy of a frame of its size. Runs on Qt's
// offscreen platform unless another is asked for.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/MedianTimes.h"
#include "hosts/qt/ClientArea.h"
#include "hosts/qt/QtHost.h"
#include "savedata/FDSerial.h"
#include "view/CFdWinView.h"

namespace {

// The title screen in a client area of the given size, shown.
struct ShownTitle {
    ShownTitle(int width, int height) : view(host), client(host, view, nullptr) {
        FDSerial record;
        if (record.Load("FDWin.dat") == StatusCurrent) view.TakeSavedData(record);
        view.OnCreate();
        client.setFixedSize(width, height);
        client.show();
        (void)QTest::qWaitForWindowExposed(&client);
    }

    QtHost host;
    CFdWinView view;
    ClientArea client;
};

// One window for the whole run, resized for each size: on the offscreen platform every window
// after the first, and a window after a resize, paints several times slower into its backing
// store (both the old and the new frame path), so each size is best measured alone in a run of
// its own (--benchmark_filter=/1280x960).
std::unique_ptr<ShownTitle> shown;  // ended in main, before the application

ShownTitle& Title(int width, int height) {
    if (!shown) shown = std::make_unique<ShownTitle>(width, height);
    if (shown->client.size() != QSize(width, height)) {
        shown->client.setFixedSize(width, height);
        QTest::qWait(0);
    }
    return *shown;
}

void Frame(benchmark::State& state, int width, int height) {
    ShownTitle& title = Title(width, height);
    if (title.client.CoreSize() != QSize(width, height)) {
        state.SkipWithError("the client area did not take the size (a scaled screen?)");
        return;
    }
    title.client.repaint();  // the first paint finds the backing store for the surface
    if (!title.host.InStore()) {
        state.SkipWithError("the window surface does not lie in the backing store");
        return;
    }
    for (auto _ : state) {
        title.view.PresentAll();
        title.client.repaint();  // paints the changed rectangle into the backing store now
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * width * height * 4);
}

void Memcpy(benchmark::State& state, int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    std::vector<std::uint32_t> from(pixels, 0x00336699u), to(pixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), pixels * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels * 4));
}

struct Size {
    const char* name;
    int width, height;
};
constexpr Size kSizes[] = {{"1280x960", 1280, 960}, {"640x480", 640, 480}, {"1000x750", 1000, 750}};

// Each frame's time over the copy of a frame of its size, after the library's table.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        times_.Take(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::ostream& out = GetOutputStream();
        char line[128];
        std::snprintf(line, sizeof line, "\n%-12s %14s %14s %10s\n", "size", "frame (us)",
                      "memcpy (us)", "x memcpy");
        out << line;
        for (const Size& s : kSizes) {
            const std::string size = s.name;
            const double frame = times_.Of("Frame/" + size), copy = times_.Of("Memcpy/" + size);
            if (frame <= 0 || copy <= 0) continue;
            std::snprintf(line, sizeof line, "%-12s %14.1f %14.1f %10.2f\n", s.name, frame, copy,
                          frame / copy);
            out << line;
        }
    }

private:
    MedianTimes times_;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (const Size& s : kSizes) {
        const std::string size = s.name;
        benchmark::RegisterBenchmark(("Frame/" + size).c_str(), Frame, s.width, s.height)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Memcpy/" + size).c_str(), Memcpy, s.width, s.height)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    shown.reset();
    benchmark::Shutdown();
    return 0;
}
