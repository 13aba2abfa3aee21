#include "ui/common/spoken_notice.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "ui/common/line_list_accessible.h"

namespace {

// A window of its own that is never shown: a reader then speaks the phrase alone, without the
// names of the window and labels it would put before a notice inside it.
class SpokenNotice : public QWidget {
    Q_OBJECT
public:
    explicit SpokenNotice(QWidget* owner) : QWidget(owner, Qt::Window), owner_(owner) {
        setObjectName(QStringLiteral("SpokenNotice"));
        owner->installEventFilter(this);
    }

    void Say(const QString& phrase) {
        phrase_ = phrase;
        pending_ = !phrase.isEmpty() && AccessibleEventsHeard();
        // A reader speaks a notice only of the window it takes as the active one: one that a
        // step has just made active again (Find Next raises its dialog over the window it
        // opened) is told once the window system has made it so.
        if (pending_ && owner_->isActiveWindow()) Tell();
    }
    QString phrase() const { return phrase_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && pending_)
            QTimer::singleShot(0, this, [this] {
                if (pending_) Tell();
            });
        return QWidget::eventFilter(watched, event);
    }

private:
    void Tell() {
        pending_ = false;
        QAccessibleEvent event(this, QAccessible::ObjectShow);
        SendAccessibleEvent(&event);
    }

    QWidget* owner_;
    QString phrase_;
    bool pending_ = false;
};

class SpokenNoticeAccessible : public QAccessibleWidget {
public:
    explicit SpokenNoticeAccessible(SpokenNotice* notice)
        : QAccessibleWidget(notice, QAccessible::Notification) {}

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name) return static_cast<SpokenNotice*>(widget())->phrase();
        return {};
    }
};

QAccessibleInterface* SpokenNoticeFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("SpokenNotice") && object && object->isWidgetType())
        return new SpokenNoticeAccessible(static_cast<SpokenNotice*>(object));
    return nullptr;
}

SpokenNotice* NoticeOf(QWidget* window, bool make) {
    if (!window) return nullptr;
    window = window->window();
    auto* notice = window->findChild<SpokenNotice*>(QString(), Qt::FindDirectChildrenOnly);
    if (!notice && make) notice = new SpokenNotice(window);
    return notice;
}

}  // namespace

void SayToScreenReader(QWidget* window, const QString& phrase) {
    static const bool installed = [] {
        QAccessible::installFactory(SpokenNoticeFactory);
        return true;
    }();
    (void)installed;
    if (SpokenNotice* notice = NoticeOf(window, true)) notice->Say(phrase);
}

QString LastSaidToScreenReader(QWidget* window) {
    SpokenNotice* notice = NoticeOf(window, false);
    return notice ? notice->phrase() : QString();
}

#include "spoken_notice.moc"
