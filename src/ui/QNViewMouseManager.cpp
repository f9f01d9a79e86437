/*
 * Tracks the views the pointer has entered and tells those it has left. Entries come from
 * mouseEnteredOnView and go by mouseExitedOnView or by testOtherViewIsMouseExited, which compares
 * each view with the current cursor position.
 */
#include "QNViewMouseManager.h"

#include "ui/QNResponder.h"
#include "platform/TestReset.h"

#include <QCursor>
#include <QEvent>

QNViewMouseManager* QNViewMouseManager::sharedInstance() {
    static QNViewMouseManager instance;
    // A static initialiser runs once, so the reset is registered a single time, on first use.
    static const bool resettable =
        (nk::addTestReset("QNViewMouseManager", nk::TestResetKind::Singleton, [] { instance.testViewMaps.clear(); }),
         true);
    (void)resettable;
    return &instance;
}

QString QNViewMouseManager::pointerKey(const QObject* object) {
    // The key is the address as text, so an entry can still be found and removed after its view is
    // destroyed and the weak pointer has become null.
    return QString::asprintf("%p", static_cast<const void*>(object));
}

void QNViewMouseManager::mouseEnteredOnView(QWidget* view) {
    if (view) testViewMaps.insert(pointerKey(view), view);
}

void QNViewMouseManager::mouseExitedOnView(QWidget* view) {
    if (view) testViewMaps.remove(pointerKey(view));
}

bool QNViewMouseManager::hitMouseLocationInView(const QWidget* view) {
    if (!view || !view->window() || !view->isVisible()) return false;
    return view->visibleRegion().contains(view->mapFromGlobal(QCursor::pos()));
}

void QNViewMouseManager::testOtherViewIsMouseExited(QWidget* keptView) {
    if (keptView) mouseEnteredOnView(keptView);
    const QString keptKey = keptView ? pointerKey(keptView) : QString();
    // Views are collected first and told later: removing entries would upset the running
    // iteration, and a mouseExited handler may itself change the map.
    QList<QPointer<QWidget>> exited;
    QList<QString> gone;
    for (auto it = testViewMaps.cbegin(); it != testViewMaps.cend(); ++it) {
        if (it.key() == keptKey) continue;
        if (!it.value()) {
            gone.append(it.key());
        } else if (!hitMouseLocationInView(it.value())) {
            exited.append(it.value());
        }
    }
    for (const QString& key : gone) testViewMaps.remove(key);
    for (const QPointer<QWidget>& view : exited) {
        // An earlier handler may have destroyed this view. Its entry then stays until the next
        // test finds the null pointer.
        if (!view) continue;
        // Taken before the handler runs, because the view may not survive it.
        const QString key = pointerKey(view);
        QEvent leave(QEvent::Leave);
        if (QNResponder* r = QNResponder::responderOf(view.data())) r->mouseExited(&leave);
        testViewMaps.remove(key);
    }
}
