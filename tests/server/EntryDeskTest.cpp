// Submissions through the desk on an SQLite store, with the clocks in the test's hands:
// guessing is slowed while a player who mistyped gets in, a crowd behind one address or one
// proxy is served, and a barred pair is turned away.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "server/EntryDesk.h"
#include "tests/ranking/RankingTestSettings.h"
#include "tests/server/GamePasswords.h"

namespace {

constexpr std::int64_t kToday = 20517;  // 5 March 2026

class Desk : public testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("pipsquare-desk-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        store_ = OpenEntryStore("sqlite:" + (folder_ / "desk.db").string(), 2);
        desk_ = std::make_unique<EntryDesk>(
            TestSettings(), *store_, EntryLimitSettings{},
            [] {
                return std::chrono::system_clock::time_point(
                    std::chrono::seconds(NoonOfDay(kToday)));
            },
            [this] { return steady_; });
    }
    void TearDown() override {
        desk_.reset();
        store_.reset();
        std::filesystem::remove_all(folder_);
    }

    // A genuine password of a game of today.
    static EntryForm Genuine(const std::string& initials, int score) {
        return {initials,
                GamePassword(TestSettingsLoad(), NoonOfDay(kToday), false, 1, score, initials), ""};
    }
    // The same password typed with initials the game did not have.
    static EntryForm Mistyped(const std::string& initials, int score) {
        EntryForm form = Genuine(initials, score);
        form.initials = "QQQ";
        return form;
    }

    void Wait(std::chrono::seconds seconds) { steady_ += seconds; }

    std::filesystem::path folder_;
    std::unique_ptr<EntryStore> store_;
    std::unique_ptr<EntryDesk> desk_;
    std::chrono::steady_clock::time_point steady_{};
};

TEST_F(Desk, GuessingIsSlowedWhileAPlayerWhoMistypedGetsIn) {
    const std::string address = "198.51.100.4";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(desk_->Submit(Mistyped("KTR", 1000), address).checked.refusal, Refusal::Decode);
    }
    EXPECT_TRUE(desk_->Submit(Genuine("KTR", 1000), address).checked.Accepted());

    // A guesser at the same address: the free refusals, then each refusal locks it for twice
    // as long as the one before; nothing is looked at while it is locked.
    for (int i = 0; i < EntryLimitSettings{}.freeRefusals - 2; ++i) {
        EXPECT_EQ(desk_->Submit(Mistyped("GSS", 50 * i), address).checked.refusal, Refusal::Decode);
    }
    int lock = static_cast<int>(EntryLimitSettings{}.firstLock.count());
    for (int round = 0; round < 4; ++round, lock *= 2) {
        EXPECT_EQ(desk_->Submit(Mistyped("GSS", 5000), address).checked.refusal, Refusal::Decode);
        const SubmitOutcome locked = desk_->Submit(Genuine("ANN", 700 + 50 * round), address);
        EXPECT_EQ(locked.checked.refusal, Refusal::TooMany) << "round " << round;
        EXPECT_EQ(locked.retryAfterSeconds, lock) << "round " << round;
        EXPECT_NE(locked.checked.reason.find("wrong passwords"), std::string::npos);
        Wait(std::chrono::seconds(lock - 1));
        EXPECT_EQ(desk_->Submit(Genuine("ANN", 700 + 50 * round), address).checked.refusal,
                  Refusal::TooMany);
        Wait(std::chrono::seconds(1));
    }
    // Another address is not held back meanwhile, and once the lock is over a genuine
    // entry from the guesser's address is taken.
    EXPECT_TRUE(desk_->Submit(Genuine("BOB", 900), "198.51.100.5").checked.Accepted());
    EXPECT_TRUE(desk_->Submit(Genuine("ANN", 950), address).checked.Accepted());
    // The count wears off: after a quiet day the free refusals are there again.
    Wait(std::chrono::hours(24));
    for (int i = 0; i < EntryLimitSettings{}.freeRefusals; ++i) {
        EXPECT_EQ(desk_->Submit(Mistyped("KTR", 2000 + 50 * i), address).checked.refusal,
                  Refusal::Decode);
    }
    EXPECT_TRUE(desk_->Submit(Genuine("KTR", 2000), address).checked.Accepted());
}

TEST_F(Desk, ThirtyPlayersBehindOneAddressOrOneProxyAreAllServed) {
    constexpr int kPlayers = 30;
    // A school behind one address, every player entering at once.
    for (int i = 0; i < kPlayers; ++i) {
        const std::string initials = "S" + std::to_string(10 + i);
        const SubmitOutcome outcome = desk_->Submit(Genuine(initials, 100 + 50 * i), "203.0.113.9");
        EXPECT_TRUE(outcome.checked.Accepted()) << initials << ": " << outcome.checked.reason;
    }
    // Players behind a trusted proxy come with their own addresses: each of them mistypes
    // twice and still gets in.
    for (int i = 0; i < kPlayers; ++i) {
        const std::string address = "10.1.0." + std::to_string(i + 1);
        const std::string initials = "P" + std::to_string(10 + i);
        for (int typo = 0; typo < 2; ++typo) {
            EXPECT_EQ(desk_->Submit(Mistyped(initials, 3000 + 50 * i), address).checked.refusal,
                      Refusal::Decode);
        }
        EXPECT_TRUE(desk_->Submit(Genuine(initials, 3000 + 50 * i), address).checked.Accepted())
            << initials;
    }
    EXPECT_EQ(store_->Count(BoardFor(false, 1).id, RangeOf(Period::Today, DayOfKey(20260305))),
              2 * kPlayers);
}

TEST_F(Desk, TheAllowanceOfEntriesRefillsEvenly) {
    const int allowance = EntryLimitSettings{}.entriesPerMinute;
    for (int i = 0; i < allowance; ++i) {
        EXPECT_TRUE(desk_->Submit(Genuine("AAA", 50 * i), "192.0.2.1").checked.Accepted()) << i;
    }
    const SubmitOutcome over = desk_->Submit(Genuine("AAA", 50 * allowance), "192.0.2.1");
    EXPECT_EQ(over.checked.refusal, Refusal::TooMany);
    EXPECT_EQ(over.retryAfterSeconds, 60 / allowance);
    Wait(std::chrono::seconds(60 / allowance));
    EXPECT_TRUE(desk_->Submit(Genuine("AAA", 50 * allowance), "192.0.2.1").checked.Accepted());
}

TEST_F(Desk, ABarTurnsAwayItsPairOnly) {
    const std::int64_t now = NoonOfDay(kToday);
    store_->AddBar({0,
                    "CHT",
                    EntryLimits::ClientKey("2001:db8:7:7::1"),
                    now + 3600,
                    {now, "operator", "made-up scores"}});
    struct Case {
        const char* initials;
        const char* address;
        Refusal refusal;
    } cases[] = {
        {"CHT", "2001:db8:7:7::1", Refusal::Barred},
        {"CHT", "2001:db8:7:7:ffff::2", Refusal::Barred},  // the same /64
        {"CHT", "2001:db8:7:8::1", Refusal::None},
        {"ANN", "2001:db8:7:7::1", Refusal::None},
    };
    int score = 1000;
    for (const Case& c : cases) {
        const SubmitOutcome outcome = desk_->Submit(Genuine(c.initials, score += 50), c.address);
        EXPECT_EQ(outcome.checked.refusal, c.refusal) << c.initials << " from " << c.address;
    }
}

}  // namespace
