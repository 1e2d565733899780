// The Qt host's services: modal boxes and dialogs, clocks, screen facts and the window
// surface.
#include "hosts/qt/QtHost.h"

#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QDir>
#include <QFontMetrics>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cstddef>
#include <ctime>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/MainFrame.h"
#include "hosts/qt/TemplateDialog.h"
#include "platform/Dialog.h"

namespace {
constexpr int kMenuItemPadding = 5;  // above and below a menu bar item's text, together
}

QtHost::QtHost() {
    ResizeClient(MainFrame::kClientWidth, MainFrame::kClientHeight);
}

void QtHost::StopTimers() {
    timers_.KillAll();
    timers_.SetSink({});
}

// --- Modal boxes and dialogs ---

int QtHost::MessageBox(const std::string& text, const std::string& caption, int style) {
    const bool yesNo = (style & MB_TYPEMASK) == MB_YESNO;
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption),
                    QString::fromStdString(text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, Owner());
    box.setTextFormat(Qt::PlainText);
    const bool noFirst = yesNo && (style & MB_DEFBUTTON2) != 0;  // Enter never wipes data
    box.setDefaultButton(yesNo ? (noFirst ? QMessageBox::No : QMessageBox::Yes) : QMessageBox::Ok);
    const int answer = box.exec();  // timers go on in its loop
    if (!yesNo) return IDOK;
    return answer == QMessageBox::Yes ? IDYES : IDNO;
}

int QtHost::DoModal(CDialog& dialog) {
    dialog.Initialise();
    if (dialog.IsEnded()) return dialog.Result();
    TemplateDialog window(dialog, Owner());
    window.exec();                                // returns once the model has ended
    if (!dialog.IsEnded()) dialog.PressEscape();  // the loop was left from outside
    return dialog.Result();
}

bool QtHost::ChooseColour(Rgb preset, Rgb& chosen) {
    const QColor colour =
        QColorDialog::getColor(QColor(RedOf(preset), GreenOf(preset), BlueOf(preset)), Owner());
    if (!colour.isValid()) return false;
    chosen = RGB(colour.red(), colour.green(), colour.blue());
    return true;
}

// --- Clocks and screen facts ---

std::int64_t QtHost::CalendarSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

UtcDate QtHost::SystemTimeUtc() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDate date = now.date();
    const QTime time = now.time();
    return UtcDate{date.year(), date.month(),  date.day(),
                   time.hour(), time.minute(), time.second()};
}

int QtHost::FullScreenClientHeight() {
    QScreen* screen = mainWindow_ ? mainWindow_->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return 0;
    const int available = screen->availableGeometry().height();
    // The title bar and the menu bar take their share of a full-screen window.
    int frame = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    int menu = 0;
    if (mainWindow_ && mainWindow_->isVisible()) {
        frame = std::max(0, mainWindow_->frameGeometry().height() - mainWindow_->height());
        if (const auto* bar = mainWindow_->findChild<QMenuBar*>()) menu = bar->height();
    } else {
        // Before the window exists: a line of the menu font with the style's margins and a
        // little padding around the items.
        const QStyle* style = QApplication::style();
        menu = QFontMetrics(QApplication::font("QMenuBar")).height() + kMenuItemPadding +
               2 * (style->pixelMetric(QStyle::PM_MenuBarVMargin) +
                    style->pixelMetric(QStyle::PM_MenuBarPanelWidth));
    }
    // In device pixels: what the playfield is drawn in.
    return qRound((available - frame - menu) * screen->devicePixelRatio());
}

// --- The window surface ---

void QtHost::ResizeClient(int width, int height) {
    if (width == window_.Width() && height == window_.Height()) return;
    // Memory of its own until the next paint finds the backing store at the new size.
    window_.Create(width, height);
    stored_ = {};
    RemakeFrame();
}

void QtHost::RemakeFrame() {
    // 0x00RRGGBB is what Format_RGB32 holds: the toolkit ignores the top byte of an opaque
    // format, so it draws these pixels as they are.
    const int width = window_.Width(), height = window_.Height();
    const int stride = window_.IsView() ? stored_.stride : width;
    frame_ = window_.IsEmpty()
                 ? QImage()
                 : QImage(reinterpret_cast<uchar*>(window_.Row(0)), width, height,
                          stride * static_cast<int>(sizeof(Rgb)), QImage::Format_RGB32);
}

void QtHost::SetStoreFinder(std::function<StoreRows()> find, std::function<void()> lost) {
    if (!find && window_.IsView()) {
        // The image may be going with its window: nothing is read from it any more.
        window_.Create(window_.Width(), window_.Height());
        stored_ = {};
        RemakeFrame();
    }
    findStore_ = std::move(find);
    storeLost_ = std::move(lost);
}

void QtHost::CheckStore() {
    if (!window_.IsView() || (findStore_ && findStore_() == stored_)) return;
    window_.Create(window_.Width(), window_.Height());
    stored_ = {};
    RemakeFrame();
    if (storeLost_) storeLost_();
}

bool QtHost::MoveIntoStore() {
    CheckStore();
    if (window_.IsView()) return true;
    const StoreRows rows = findStore_ ? findStore_() : StoreRows{};
    if (rows.first == nullptr || window_.IsEmpty()) return false;
    const int width = window_.Width(), height = window_.Height();
    for (int y = 0; y < height; ++y) {
        std::copy_n(window_.Row(y), width,
                    rows.first + static_cast<std::ptrdiff_t>(y) * rows.stride);
    }
    window_.View(rows.first, width, height, rows.stride);
    stored_ = rows;
    RemakeFrame();
    return true;
}

void QtHost::MoveOutOfStore() {
    CheckStore();
    if (!window_.IsView()) return;
    Surface own(window_);  // a copy has pixels of its own
    window_ = std::move(own);
    stored_ = {};
    RemakeFrame();
}

void QtHost::InvalidateWindow(Rect changed) {
    const int x0 = std::max(changed.x, 0), y0 = std::max(changed.y, 0);
    const int x1 = std::min(changed.x + changed.w, window_.Width());
    const int y1 = std::min(changed.y + changed.h, window_.Height());
    if (x0 >= x1 || y0 >= y1) return;
    if (repaint_) repaint_(QRect(x0, y0, x1 - x0, y1 - y0));
}

void QtHost::AfterFirstFrame() {
    // The folder named as the cues name their files, so that the decoded cues are found again.
    sound_.Prepare(SoundPlayer::ResolveCue("sound", QDir::currentPath()));
#if defined(__GLIBC__)
    // Start-up's passing allocations (pictures decoded, the first surfaces, the toolkit's own)
    // leave freed pages in the heap: they go back to the system.
    malloc_trim(0);
#endif
}

void QtHost::CloseMainWindow() {
    if (mainWindow_) mainWindow_->close();
}
