// The desktop program's sound cues as heard: played through its sound module on a private
// PulseAudio server and recorded at the sink, every cue must sound whole and on time, the first
// one too, one cutting off another, and again after the server was restarted.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>
#include <numeric>

#include "hosts/qt/CuePcm.h"
#include "hosts/qt/SoundPlayer.h"
#include "tests/audio/AudioServer.h"
#include "tests/audio/CueAnalysis.h"

namespace {

using namespace std::chrono_literals;

// Lets the program's event loop run, as it does between clicks.
void WaitUntil(Clock::time_point until) {
    for (Clock::time_point now = Clock::now(); now < until; now = Clock::now()) {
        QEventLoop loop;
        QTimer::singleShot(std::chrono::ceil<std::chrono::milliseconds>(until - now), &loop,
                           &QEventLoop::quit);
        loop.exec();
    }
}
void Wait(Clock::duration duration) {
    WaitUntil(Clock::now() + duration);
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A step of a scenario: the cues of one act, and the pause after it.
struct Step {
    std::vector<std::string> cues;
    Clock::duration pause;
};

class HearingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = std::make_unique<AudioServer>();
        ASSERT_TRUE(server->Start()) << "pulseaudio and pulseaudio-utils are needed";
        setenv("PULSE_SERVER", server->Address().c_str(), 1);
        const char* game = getenv("PIPSQUARE_GAME_DIR");
        ASSERT_NE(game, nullptr);
        gameDir = QString::fromLocal8Bit(game);
        // Another module to measure may be named; by default the one the build made.
        const char* module = getenv("PIPSQUARE_SOUND_MODULE");
        player = std::make_unique<SoundPlayer>(
            QString::fromLocal8Bit(module != nullptr ? module : PIPSQUARE_SOUND_MODULE));
        // As the program does once its first frame is shown: the stream is there, corked,
        // before the first cue, which then plays on time like every other.
        player->Prepare(SoundPlayer::ResolveCue("sound", gameDir));
        const Clock::time_point giveUp = Clock::now() + 10s;
        while (OurStream().count == 0 && Clock::now() < giveUp) Wait(20ms);
        ASSERT_EQ(OurStream().count, 1) << "the prepared player opened its stream";
        EXPECT_TRUE(OurStream().corked) << "and keeps it corked until a cue comes";
    }
    static void TearDownTestSuite() {
        player.reset();
        server.reset();
    }
    void SetUp() override {
        ASSERT_TRUE(server) << "no server";
        previous = QDir::currentPath();
        QDir::setCurrent(gameDir);  // the program plays its cues from the game folder
    }
    void TearDown() override { QDir::setCurrent(previous); }

    static const Cue& CueOf(const std::string& name) {
        static std::map<std::string, Cue> cues;
        auto at = cues.find(name);
        if (at == cues.end()) {
            CuePcm pcm = LoadCueWav((gameDir + QStringLiteral("/sound/")).toStdString() + name);
            EXPECT_FALSE(pcm.samples.empty()) << name << ": " << pcm.error;
            at = cues.emplace(name, MakeCue(name, std::move(pcm.samples))).first;
        }
        return at->second;
    }

    // Plays the steps as the program would, each act's cues at once, and notes the acts. The
    // first act comes at `next`, which is left at the moment after the last step's pause.
    static void Play(const std::vector<Step>& steps, std::vector<Act>& acts,
                     Clock::time_point& next) {
        for (const Step& step : steps) {
            WaitUntil(next);
            Act act;
            for (const std::string& name : step.cues) {
                act.cues.push_back(&CueOf(name));
                act.at = Clock::now();
                player->Play("sound\\" + name);
            }
            acts.push_back(act);
            next = act.at + step.pause;
        }
    }

    // Plays the steps while recording the sink, and what was heard of each act.
    static std::vector<Heard> PlayAndHear(const std::vector<Step>& steps, std::vector<Act>& acts) {
        Recorder recorder(server->Address());
        EXPECT_TRUE(recorder.Started());
        Wait(100ms);  // a stretch of silence first
        Clock::time_point next = Clock::now();
        Play(steps, acts, next);
        // The last cue's whole length, and some silence after it.
        const Cue& last = *acts.back().cues.back();
        WaitUntil(acts.back().at +
                  std::chrono::milliseconds(last.samples.size() * 1000 / kCueRate) + 300ms);
        return Analyse(recorder.Stop(), acts);
    }

    static void ExpectWhole(const std::vector<Act>& acts, const std::vector<Heard>& heard) {
        const auto whole =
            std::count_if(heard.begin(), heard.end(), [](auto& h) { return h.whole; });
        std::vector<double> latency;
        for (const Heard& h : heard)
            if (h.found) latency.push_back(h.latencyMs);
        std::sort(latency.begin(), latency.end());
        std::printf("%ld of %zu cues whole; onset after the act: median %.1f ms, most %.1f ms\n%s",
                    long(whole), heard.size(), latency.empty() ? 0.0 : latency[latency.size() / 2],
                    latency.empty() ? 0.0 : latency.back(), Describe(acts, heard).c_str());
        for (size_t i = 0; i < heard.size(); ++i) {
            EXPECT_TRUE(heard[i].whole) << "act " << i << ", " << acts[i].cues.back()->name;
            // Late sound is out of time with the game. The first cue after the server came
            // back also waits for the connection.
            const bool connects = connecting && i == 0;
            EXPECT_LT(heard[i].latencyMs, connects ? 250 : 100) << "act " << i;
        }
        connecting = false;
    }

    // Our stream among the server's playback streams: its index and whether it is corked.
    struct Stream {
        int count = 0;
        std::string index;
        bool corked = false;
    };
    static Stream OurStream() {
        Stream ours;
        const std::string list = server->Control("list sink-inputs");
        size_t at = 0;
        while ((at = list.find("Sink Input #", at)) != std::string::npos) {
            const size_t end = std::min(list.find("Sink Input #", at + 1), list.size());
            const std::string entry = list.substr(at, end - at);
            if (entry.find("application.name = \"Pipsquare\"") != std::string::npos) {
                ++ours.count;
                ours.index = entry.substr(12, entry.find('\n') - 12);
                ours.corked = entry.find("Corked: yes") != std::string::npos;
            }
            at = end;
        }
        return ours;
    }

    static std::unique_ptr<AudioServer> server;
    static std::unique_ptr<SoundPlayer> player;
    static QString gameDir;
    static bool connecting;  // the next cue is the first on a new connection
    QString previous;
};

std::unique_ptr<AudioServer> HearingTest::server;
std::unique_ptr<SoundPlayer> HearingTest::player;
QString HearingTest::gameDir;
bool HearingTest::connecting = false;

std::vector<Step> Repeated(const std::string& cue, int times, Clock::duration apart) {
    return std::vector<Step>(size_t(times), Step{{cue}, apart});
}

// Stock draws, at a brisk pace and at the fastest the clicks go, each cue whole: a cue cut
// by the next draw sounds whole up to the cut. The cues share one stream that stays open
// and is corked once they are over.
TEST_F(HearingTest, EightDrawsInARowAreEachHeardWhole) {
    for (const auto apart : {800ms, 100ms}) {
        SCOPED_TRACE(testing::Message() << "cues " << apart.count() << " ms apart");
        std::vector<Act> acts;
        Recorder recorder(server->Address());
        ASSERT_TRUE(recorder.Started());
        Wait(100ms);
        Clock::time_point next = Clock::now();
        Play(Repeated("stock.wav", 2, apart), acts, next);
        const Stream first = OurStream();
        Play(Repeated("stock.wav", 6, apart), acts, next);
        const Stream last = OurStream();
        Wait(600ms);
        ExpectWhole(acts, Analyse(recorder.Stop(), acts));
        EXPECT_EQ(first.count, 1) << "one stream for the cues";
        EXPECT_EQ(last.index, first.index) << "the stream is kept open from cue to cue";
        EXPECT_TRUE(OurStream().corked) << "the stream idles once the cues are over";
    }
}

// The round clock's last twenty seconds: the warning, ten ticks a second apart, and at zero
// the tick cut off at once by the round's lose cue. The ten seconds between the warning and
// the first tick are shortened to one and a half.
TEST_F(HearingTest, TheClocksWarningAndTicksAreEachHeardWhole) {
    std::vector<Step> steps{{{"warning.wav"}, 1500ms}};
    for (int tick = 10; tick >= 1; --tick) steps.push_back({{"5.wav"}, 1000ms});
    steps.push_back({{"5.wav", "lose.wav"}, 1500ms});
    std::vector<Act> acts;
    const std::vector<Heard> heard = PlayAndHear(steps, acts);
    ExpectWhole(acts, heard);
    EXPECT_FALSE(heard.back().earlierHeard) << "the last tick is cut off by the lose cue";
}

// A later cue of the same act cuts off the earlier at once: only the later is heard, whole.
// A pair of hands paying in 5x5 Poker, and a Memory Deck pair cleared in a run at double.
TEST_F(HearingTest, ALaterCueOfTheSameActCutsOffTheEarlier) {
    const std::vector<Step> steps{{{"pile2.wav", "pile5.wav"}, 800ms},
                                  {{"pile7.wav", "pile10.wav", "tower.wav"}, 800ms}};
    std::vector<Act> acts;
    const std::vector<Heard> heard = PlayAndHear(steps, acts);
    ExpectWhole(acts, heard);
    for (size_t i = 0; i < heard.size(); ++i)
        EXPECT_FALSE(heard[i].earlierHeard) << "act " << i << ": an earlier cue was heard";
}

// The server killed mid-game: the cue then is silent and costs nothing, and once the server is
// back the next cue is heard whole. Runs last, since it restarts the server.
TEST_F(HearingTest, ZTheNextCueAfterTheServerCameBackIsHeard) {
    std::vector<Act> acts;
    {
        const std::vector<Heard> before = PlayAndHear(Repeated("card3.wav", 1, 0ms), acts);
        ExpectWhole(acts, before);
    }
    server->Kill();
    const Clock::time_point call = Clock::now();
    player->Play("sound\\card4.wav");
    const auto took = Clock::now() - call;
    EXPECT_LT(took, 50ms) << "a cue without a server does not wait for it";
    const double cpu = CpuSeconds();
    Wait(1s);
    const double spent = CpuSeconds() - cpu;
    EXPECT_LT(spent, 0.05) << "no work while the server is away";
    std::printf(
        "without a server: the cue returned in %.2f ms, the next second took %.1f ms of "
        "processor time\n",
        std::chrono::duration<double, std::milli>(took).count(), spent * 1000);
    ASSERT_TRUE(server->Start());
    connecting = true;
    Wait(300ms);
    acts.clear();
    const std::vector<Heard> after = PlayAndHear(Repeated("card5.wav", 1, 0ms), acts);
    ExpectWhole(acts, after);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
