// Message boxes: the program's text and caption, OK or Yes and No, and the answer returned.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>

#include "hosts/qt/QtHost.h"
#include "tests/qt/ModalDriver.h"

namespace {

// Message boxes are opened through the host and answered from inside. MessageBox blocks until the
// box closes, so the act is armed first with WhenModalOpens and runs from a timer in the box's own
// loop. What the box showed is copied into Seen while it is open and compared after the call has
// returned. The tables pair each style and key or button with the id that must come back.
constexpr QMessageBox::StandardButton kEscape = QMessageBox::NoButton;

struct BoxCase {
    int style;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton press;  // kEscape: the Escape key
    int answer;
};

// Holds copies, because the box has closed by the time they are read. The owner is kept as a
// pointer only to be compared.
struct Seen {
    QString text, caption;
    QMessageBox::StandardButtons buttons;
    QWidget* owner = nullptr;
};

// Shows a box through the host and answers it; returns the answer and what the box showed.
int AnswerBox(QtHost& host, const BoxCase& c, Seen& seen) {
    // Capturing by reference works because the box is answered before this function returns, while
    // its locals still exist.
    WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
        seen = {box->text(), box->windowTitle(), box->standardButtons(), box->parentWidget()};
        // NoButton names no button a box can hold, so it is free to stand for the key, and
        // button() has nothing to return for it.
        if (c.press == kEscape) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            box->button(c.press)->click();
        }
    });
    return host.MessageBox("Are you sure you want to end the current game?", "End Current Game",
                           c.style);
}

class MessageBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxTest, ShowsTheTextsAndButtonsAndReturnsTheAnswer) {
    const BoxCase& c = GetParam();
    QtHost host;
    Seen seen;
    EXPECT_EQ(AnswerBox(host, c, seen), c.answer);
    EXPECT_EQ(seen.text, QStringLiteral("Are you sure you want to end the current game?"));
    EXPECT_EQ(seen.caption, QStringLiteral("End Current Game"));
    EXPECT_EQ(seen.buttons, c.buttons);
    EXPECT_EQ(seen.owner, nullptr);  // before the main window exists
}

// Escape gives the answer that agrees to nothing where there is a choice: IDNO for Yes and No. A
// box with OK alone can only give IDOK.
INSTANTIATE_TEST_SUITE_P(
    Answers, MessageBoxTest,
    ::testing::Values(BoxCase{MB_OK, QMessageBox::Ok, QMessageBox::Ok, IDOK},
                      BoxCase{MB_OK, QMessageBox::Ok, kEscape, IDOK},
                      BoxCase{MB_YESNO, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                              IDYES},
                      BoxCase{MB_YESNO, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, IDNO},
                      BoxCase{MB_YESNO, QMessageBox::Yes | QMessageBox::No, kEscape, IDNO}));

// Enter answers with the default button: Yes, or No for the confirmations that wipe data.
struct EnterCase {
    int style;
    int answer;
};

class MessageBoxEnterTest : public ::testing::TestWithParam<EnterCase> {};

TEST_P(MessageBoxEnterTest, EnterGivesTheDefaultAnswer) {
    QtHost host;
    // The key goes to the box and not to a particular button, so the default button decides the
    // answer.
    WhenModalOpens<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(host.MessageBox("Clear the records?", "Clear Records", GetParam().style),
              GetParam().answer);
}

// MB_DEFBUTTON2 makes the second button the default, which turns Enter from IDYES into IDNO for
// the same two buttons.
INSTANTIATE_TEST_SUITE_P(Defaults, MessageBoxEnterTest,
                         ::testing::Values(EnterCase{MB_YESNO, IDYES},
                                           EnterCase{MB_YESNO | MB_DEFBUTTON2, IDNO},
                                           EnterCase{MB_OK, IDOK}));

TEST(MessageBoxOwnerTest, OnceTheMainWindowExistsItOwnsTheBoxes) {
    QtHost host;
    QMainWindow window;
    // The window is never shown; being registered with the host is enough for it to become the
    // box's parent.
    host.SetMainWindow(&window);
    Seen seen;
    AnswerBox(host, {MB_OK, QMessageBox::Ok, QMessageBox::Ok, IDOK}, seen);
    EXPECT_EQ(seen.owner, &window);
}

}  // namespace
