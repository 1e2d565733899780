// The ranking password dialog: template 167, and what it shows when it opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "dialogs/CRankingPasswordDialog.h"
#include "hosts/headless/HeadlessHost.h"
#include "ranking/RankingPassword.h"
#include "resources/RankingTemplate.h"
#include "tests/ranking/RankingTestSettings.h"

namespace {

// The day starts at exactly this second, so a clock one second earlier would already give 4 March;
// the password checks below depend on that date.
constexpr std::int64_t kFiveMarch2006 = 1141516800;  // 00:00:00 UTC

// One expected control; the position in the array matters as much as the id, because IDC_STATIC
// occurs twice and cannot tell its two controls apart.
struct ControlCase {
    int id;
    ControlKind kind;
};

// Fixes the layout by index as well as by id. The dialog tests below read the address text with
// DisplayTextAt(5), so moving a control in the template breaks them too.
TEST(RankingTemplate, ControlsAndNote) {
    const DialogTemplate dialog = RankingPasswordTemplate("https://ranking.test/entry");
    EXPECT_EQ(dialog.id, 167);
    EXPECT_EQ(dialog.caption, "Internet Ranking Password");
    EXPECT_EQ(dialog.width, 186);
    EXPECT_EQ(dialog.height, 103);
    EXPECT_EQ(dialog.fontName, "MS Sans Serif");
    EXPECT_EQ(dialog.fontSize, 8);

    // Top to bottom, as Tab takes them.
    const ControlCase expected[] = {
        {1023, ControlKind::StaticLeft},  {1071, ControlKind::StaticLeft},
        {1072, ControlKind::StaticRight}, {IDC_STATIC, ControlKind::StaticLeft},
        {1070, ControlKind::Edit},        {IDC_STATIC, ControlKind::StaticLeft},
        {1, ControlKind::DefPushButton},
    };
    // Stops here on a wrong count, since the loop indexes expected by the same i and the later
    // lines read controls up to index 6.
    ASSERT_EQ(dialog.controls.size(), std::size(expected));
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        const ControlTemplate& control = dialog.controls[i];
        EXPECT_EQ(control.id, expected[i].id) << i;
        EXPECT_EQ(control.kind, expected[i].kind) << i;
        // Together these four bounds keep the whole rectangle of a control inside the 186 by 103
        // dialog.
        EXPECT_GE(control.x, 0) << i;
        EXPECT_GE(control.y, 0) << i;
        EXPECT_LE(control.x + control.w, dialog.width) << i;
        EXPECT_LE(control.y + control.h, dialog.height) << i;
    }
    EXPECT_EQ(dialog.controls[6].text, "OK");
    EXPECT_EQ(dialog.controls[3].text, "Password:");
    EXPECT_TRUE(dialog.controls[4].readOnly);
    // The address given to the template is followed by a line break and then the fixed tip, so an
    // empty address leaves a text that begins with the line break.
    EXPECT_EQ(dialog.controls[5].text,
              "https://ranking.test/entry\n"
              "Tip: Highlight the code and press CTRL+C to Copy.\n"
              "Then Paste it directly onto the \n"
              "Internet Ranking entry form.");
}

// Each test gets a fresh fixture, and so an empty log. The log is a member because the host is
// handed the stream itself, which cannot be copied, and must not outlive it; hosts are locals of
// the test bodies and go first.
class RankingDialog : public testing::Test {
protected:
    // Sets the host's clock, from which the dialog takes the day for its password. The host is
    // returned as a temporary, so it is built directly in the caller's variable.
    HeadlessHost HostOn(std::int64_t epoch) {
        HeadlessOptions options;
        options.epoch = epoch;
        return HeadlessHost(options, log);
    }
    std::ostringstream log;
};

TEST_F(RankingDialog, ShowsTheInputsAndTheNineteenCharacterPassword) {
    HeadlessHost host = HostOn(kFiveMarch2006);
    CRankingPasswordDialog dialog(host, TestSettingsLoad());
    // The arguments are score, course or game, table index, displayed name and initials; here
    // course 2 with mixed-case initials.
    dialog.SetData(57300, true, 2, "Pipsquare EX", "kTr");
    dialog.Initialise();

    // The field keeps the initials as typed, while the password expected below is made with "KTR":
    // upper case matters only to the key.
    EXPECT_EQ(dialog.GetDlgItemText(kRankingInitials), "kTr");
    EXPECT_EQ(dialog.GetDlgItemText(kRankingScore), "57300");
    EXPECT_EQ(dialog.GetDlgItemText(kRankingName), "Pipsquare EX");
    const std::string password = dialog.GetDlgItemText(kRankingPassword);
    EXPECT_EQ(password.size(), 19u);
    UtcDate today;
    today.year = 2006;
    today.month = 3;
    today.day = 5;
    // Computes the password apart from the dialog, so equality also proves that the dialog used
    // the host's UTC date and passed on the index and course flag unchanged.
    EXPECT_EQ(password, RankingPassword(TestSettings(), true, 2, today, 57300, "KTR"));
    EXPECT_EQ(dialog.DisplayTextAt(5).substr(0, 27), "https://ranking.test/entry\n");
}

TEST_F(RankingDialog, ThePasswordFollowsTheDateOfTheDay) {
    HeadlessHost host = HostOn(kFiveMarch2006);
    CRankingPasswordDialog dialog(host, TestSettingsLoad());
    dialog.SetData(2000, false, 1, "Three Peaks", "KTR");
    dialog.Initialise();
    const std::string early = dialog.GetDlgItemText(kRankingPassword);
    // One day in milliseconds, which moves the clock to 6 March. The second Initialise is what
    // makes the password anew; the data from SetData is still in place.
    host.Advance(86400 * 1000);
    dialog.Initialise();
    const std::string late = dialog.GetDlgItemText(kRankingPassword);
    EXPECT_NE(early, late);

    // Decoding shows that the date is what changed. The score survives exactly because 2000 is a
    // multiple of 50.
    const RankingDecodeResult decoded = DecodeRankingPassword(TestSettings(), late, "KTR");
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.record.day, 6);
    EXPECT_EQ(decoded.record.score, 2000);
}

TEST_F(RankingDialog, RunsModallyAndClosesWithOk) {
    HeadlessHost host = HostOn(kFiveMarch2006);
    CRankingPasswordDialog dialog(host, TestSettingsLoad());
    dialog.SetData(12345, false, 9, "Memory Deck", "1UP");
    // The answer has to be queued before DoModal, which returns only once the dialog is closed.
    // Control 1 is the OK button, hence IDOK. The test never calls Initialise itself, so the
    // filled password field shows that the modal run does.
    host.QueueDialog(DialogResponder{kRankingTemplateId, {"click 1"}});
    EXPECT_EQ(host.DoModal(dialog), IDOK);
    EXPECT_EQ(dialog.GetDlgItemText(kRankingPassword).size(), 19u);
}

// Missing settings do not stop the dialog from opening: the reason takes the password's place, the
// score is still shown, and the address is empty, so the note starts with its line break.
TEST_F(RankingDialog, WithoutSettingsThePasswordFieldSaysWhy) {
    HeadlessHost host = HostOn(kFiveMarch2006);
    CRankingPasswordDialog dialog(host, std::filesystem::path("no/such/folder/ranking.ini"));
    dialog.SetData(12345, false, 1, "Three Peaks", "KTR");
    dialog.Initialise();
    EXPECT_EQ(dialog.GetDlgItemText(kRankingPassword), "No password: ranking.ini not found");
    EXPECT_EQ(dialog.GetDlgItemText(kRankingScore), "12345");
    EXPECT_EQ(dialog.DisplayTextAt(5).substr(0, 5), "\nTip:");
}

TEST_F(RankingDialog, TheGameFolderPointsAtTheLocalRankingServer) {
    const char* gameDir = std::getenv("PIPSQUARE_GAME_DIR");
    // Must be an assertion that ends the test, as a path cannot be built from a null pointer.
    ASSERT_NE(gameDir, nullptr);
    HeadlessHost host = HostOn(kFiveMarch2006);
    CRankingPasswordDialog dialog(host, std::filesystem::path(gameDir) / "ranking.ini");
    dialog.SetData(500, false, 2, "5-On-3", "ABC");
    dialog.Initialise();
    // The length tells a real password from the message shown when the settings are not found,
    // which is longer.
    EXPECT_EQ(dialog.GetDlgItemText(kRankingPassword).size(), 19u);
    EXPECT_EQ(dialog.DisplayTextAt(5).substr(0, 28), "http://localhost:8080/entry\n");
}

// Without a path the dialog looks for ranking.ini in the current directory, and does so while it
// is constructed: the folder is already gone when Initialise runs.
TEST_F(RankingDialog, ReadsTheSettingsOfTheCurrentDirectory) {
    const std::filesystem::path before = std::filesystem::current_path();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "pipsquare-ranking-dialog-test";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(PIPSQUARE_RANKING_TEST_SETTINGS, folder / "ranking.ini",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::current_path(folder);
    HeadlessHost host = HostOn(kFiveMarch2006);
    CRankingPasswordDialog dialog(host);
    // Leaves the folder before deleting it, because some platforms refuse to remove a current
    // directory, and so that later tests keep their relative paths.
    std::filesystem::current_path(before);
    std::filesystem::remove_all(folder);

    dialog.SetData(500, false, 2, "5-On-3", "ABC");
    dialog.Initialise();
    EXPECT_TRUE(
        DecodeRankingPassword(TestSettings(), dialog.GetDlgItemText(kRankingPassword), "ABC").ok);
}

}  // namespace
