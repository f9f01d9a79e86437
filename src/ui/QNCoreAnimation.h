#pragma once
// Animation groups: inside the changes closure of a group, animate() moves
// a property (frame, alphaValue, any animatable Qt property) to its value
// over the group's duration; outside a group it sets the value at once.
// The completion runs after every animation of the group ended, always from
// the event loop (never inside the call). Main thread.

#include <QByteArray>
#include <QObject>
#include <QVariant>

#include <functional>

class QNFrameWidget;

class QNCoreAnimation {
public:
    // `completion` receives true.
    static void animateWithDuration(double seconds, const std::function<void()>& animations,
                                    const std::function<void(bool)>& completion);
    static void runAnimationWithDuration(double seconds, const std::function<void()>& changes,
                                         const std::function<void()>& completion);
    static void animate(QObject* target, const QByteArray& property, const QVariant& value);
    static void animateFrame(QNFrameWidget* view, const QRectF& frame);
    static void animateAlpha(QNFrameWidget* view, double alpha);
};
