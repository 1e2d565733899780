// The client area's accessible interface, its status child and the texts the screen shows.
#include "hosts/qt/PlayfieldAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "hosts/qt/ClientArea.h"
#include "painting/Playfield.h"

namespace {

// The status the playfield says in place of its focused object's name, until the focus moves.
constexpr const char* kSpoken = "pipsquareSpokenStatus";
// What was last told of the screen: its texts, and the focused object's name and description.
constexpr const char* kToldTexts = "pipsquareToldTexts";
constexpr const char* kToldFocus = "pipsquareToldFocus";

QString Status(ClientArea* area) {
    return QString::fromStdString(area->Focus().Status());
}

// A read-only child of the playfield with no children of its own: what the status and the
// screen's texts share.
class PlayfieldLeaf : public QAccessibleInterface {
public:
    explicit PlayfieldLeaf(ClientArea* area) : area_(area) {}

    bool isValid() const override { return !area_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return area_ ? area_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(area_.data());
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}

protected:
    QPointer<ClientArea> area_;
};

class StatusAccessible : public PlayfieldLeaf {
public:
    using PlayfieldLeaf::PlayfieldLeaf;

    QString text(QAccessible::Text t) const override {
        if (!area_ || (t != QAccessible::Name && t != QAccessible::Value)) return {};
        return Status(area_);
    }
    // Where the playfield shows the score and the time.
    QRect rect() const override {
        if (!area_) return {};
        return QRect(area_->mapToGlobal(area_->Shown().topLeft()), area_->Shown().size());
    }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = area_.isNull() || !area_->isVisible();
        return s;
    }
};

// One text of the screen (a hand value, the banner, a line of the tally), read live by its
// place in the list, so that one interface serves whatever text stands there.
class TextAccessible : public PlayfieldLeaf {
public:
    TextAccessible(ClientArea* area, int index) : PlayfieldLeaf(area), index_(index) {}

    QString text(QAccessible::Text t) const override {
        const std::optional<ScreenText> shown = Shown();
        if (!shown || (t != QAccessible::Name && t != QAccessible::Value)) return {};
        return QString::fromStdString(shown->text);
    }
    // The text's box, from playfield pixels to the screen where the playfield is shown.
    QRect rect() const override {
        const std::optional<ScreenText> shown = Shown();
        if (!shown) return {};
        const QRect field = area_->Shown();
        const auto x = [&](int v) { return field.x() + v * field.width() / kPlayfieldWidth; };
        const auto y = [&](int v) { return field.y() + v * field.height() / kPlayfieldHeight; };
        const Rect& b = shown->box;
        const QRect box(QPoint(x(b.x), y(b.y)), QPoint(x(b.x + b.w) - 1, y(b.y + b.h) - 1));
        return QRect(area_->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !Shown().has_value() || !area_->isVisible();
        return s;
    }

private:
    std::optional<ScreenText> Shown() const {
        if (!area_) return std::nullopt;
        std::vector<ScreenText> texts = area_->Focus().Texts();
        if (index_ >= static_cast<int>(texts.size())) return std::nullopt;
        return std::move(texts[static_cast<std::size_t>(index_)]);
    }

    int index_;
};

class PlayfieldAccessible : public QAccessibleWidget {
public:
    explicit PlayfieldAccessible(ClientArea* area)
        : QAccessibleWidget(area, QAccessible::Canvas), area_(area) {}

    QString text(QAccessible::Text t) const override {
        const std::optional<FocusTarget> focused = area_->Focus().Focused();
        switch (t) {
            case QAccessible::Name:
                if (const QString spoken = area_->property(kSpoken).toString(); !spoken.isEmpty()) {
                    return spoken;
                }
                return focused ? QString::fromStdString(focused->name)
                               : QStringLiteral("Playfield");
            case QAccessible::Description:
                return focused ? QString::fromStdString(focused->description) : QString();
            default:
                return QAccessibleWidget::text(t);
        }
    }
    // The status first, then the screen's texts in reading order.
    int childCount() const override { return 1 + static_cast<int>(area_->Focus().Texts().size()); }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < childCount() ? Place(index) : nullptr;
    }
    // The child interface of a place, whether a text stands there now or not: made once.
    QAccessibleInterface* Place(int index) const {
        const auto at = static_cast<std::size_t>(index);
        while (ids_.size() <= at) {
            const int place = static_cast<int>(ids_.size());
            QAccessibleInterface* made =
                place == 0 ? static_cast<QAccessibleInterface*>(new StatusAccessible(area_))
                           : new TextAccessible(area_, place - 1);
            ids_.push_back(QAccessible::registerAccessibleInterface(made));
        }
        return QAccessible::accessibleInterface(ids_[at]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < ids_.size(); ++i) {
            if (child != nullptr && QAccessible::accessibleInterface(ids_[i]) == child) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

private:
    ClientArea* area_;
    mutable std::vector<QAccessible::Id> ids_;  // status, then one per text place, made once
};

// Qt calls this factory with a class name and the object; returning null leaves other classes to
// the remaining factories.
QAccessibleInterface* MakeInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("ClientArea")) {
        if (auto* area = qobject_cast<ClientArea*>(object)) return new PlayfieldAccessible(area);
    }
    return nullptr;
}

}  // namespace

void InstallPlayfieldAccessible() {
    // The static's initialiser runs on the first call only, so further calls do not install the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(MakeInterface);
        return true;
    }();
    (void)installed;
}

namespace {

QString FocusSaid(ClientArea* area) {
    const std::optional<FocusTarget> focused = area->Focus().Focused();
    return focused ? QString::fromStdString(focused->name + '\n' + focused->description)
                   : QString();
}

}  // namespace

void AnnouncePlayfieldFocus(ClientArea* area) {
    area->setProperty(kSpoken, QString());
    if (!QAccessible::isActive()) return;
    area->setProperty(kToldFocus, FocusSaid(area));
    QAccessibleEvent focus(area, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    QAccessibleEvent name(area, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
}

void AnnounceStatus(ClientArea* area) {
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* playfield = QAccessible::queryAccessibleInterface(area);
    QAccessibleInterface* status = playfield != nullptr ? playfield->child(0) : nullptr;
    if (status == nullptr) return;
    QAccessibleEvent name(status, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    QAccessibleValueChangeEvent value(status, Status(area));
    QAccessible::updateAccessibility(&value);
}

void SpeakStatus(ClientArea* area) {
    area->setProperty(kSpoken, Status(area));
    AnnounceStatus(area);
    if (!QAccessible::isActive()) return;
    QAccessibleEvent name(area, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
}

void AnnouncePlayfieldChanges(ClientArea* area) {
    if (!QAccessible::isActive()) return;
    QStringList texts;
    for (const ScreenText& t : area->Focus().Texts()) texts << QString::fromStdString(t.text);
    const QStringList told = area->property(kToldTexts).toStringList();
    if (texts != told) {
        area->setProperty(kToldTexts, texts);
        // Each text place is a child after the status: new places are created, gone ones
        // destroyed, and those whose text changed renamed.
        const auto* playfield =
            dynamic_cast<PlayfieldAccessible*>(QAccessible::queryAccessibleInterface(area));
        const qsizetype most = std::max(texts.size(), told.size());
        for (qsizetype i = 0; i < most && playfield != nullptr; ++i) {
            QAccessibleInterface* text = playfield->Place(static_cast<int>(i) + 1);
            if (i >= told.size()) {
                QAccessibleEvent created(text, QAccessible::ObjectCreated);
                QAccessible::updateAccessibility(&created);
            } else if (i >= texts.size()) {
                QAccessibleEvent gone(text, QAccessible::ObjectDestroyed);
                QAccessible::updateAccessibility(&gone);
            } else if (texts[i] != told[i]) {
                QAccessibleEvent renamed(text, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&renamed);
            }
        }
    }
    if (FocusSaid(area) != area->property(kToldFocus).toString()) AnnouncePlayfieldFocus(area);
}
