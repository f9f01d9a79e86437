#include "QNCoreAnimation.h"

#include "platform/MainDispatcher.h"
#include "ui/QNFrameWidget.h"

#include <QCoreApplication>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace {

QParallelAnimationGroup* g_group = nullptr;
int g_durationMs = 0;

}  // namespace

void QNCoreAnimation::runAnimationWithDuration(double seconds, const std::function<void()>& changes,
                                               const std::function<void()>& completion) {
    // Owned by the application until it finishes, so a fade still running at
    // exit goes with the application instead of leaking.
    auto* group = new QParallelAnimationGroup(QCoreApplication::instance());
    QParallelAnimationGroup* outer = g_group;
    const int outerDuration = g_durationMs;
    g_group = group;
    g_durationMs = seconds > 0 ? int(seconds * 1000.0 + 0.5) : 0;
    if (changes) changes();
    g_group = outer;
    g_durationMs = outerDuration;

    auto finish = [group, completion]() {
        group->deleteLater();
        if (completion) completion();
    };
    if (group->animationCount() == 0) {
        nk::MainDispatcher::post(finish);
        return;
    }
    QObject::connect(group, &QAbstractAnimation::finished, group, finish);
    group->start();
}

void QNCoreAnimation::animateWithDuration(double seconds, const std::function<void()>& animations,
                                          const std::function<void(bool)>& completion) {
    runAnimationWithDuration(
        seconds, [animations]() { if (animations) animations(); },
        [completion]() { if (completion) completion(true); });
}

void QNCoreAnimation::animate(QObject* target, const QByteArray& property, const QVariant& value) {
    if (!target) return;
    if (!g_group || g_durationMs <= 0) {
        target->setProperty(property.constData(), value);
        return;
    }
    auto* animation = new QPropertyAnimation(target, property);
    animation->setDuration(g_durationMs);
    animation->setEndValue(value);
    g_group->addAnimation(animation);
    // A view that goes while its fade runs (a pop-over closed meanwhile)
    // takes its animation out of the group: the group would start it again
    // on its next step, without a target. The group still finishes, and its
    // completion runs, but only once the view is gone: taking the last
    // animation finishes the group at once, and a completion run inside the
    // view's destructor would meet a half-destroyed view.
    QObject::connect(target, &QObject::destroyed, animation,
                     [animation] { nk::MainDispatcher::post(animation, [animation] { delete animation; }); });
}

void QNCoreAnimation::animateFrame(QNFrameWidget* view, const QRectF& frame) {
    animate(view, "frame", frame);
}

void QNCoreAnimation::animateAlpha(QNFrameWidget* view, double alpha) { animate(view, "alphaValue", alpha); }
