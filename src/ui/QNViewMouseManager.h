#pragma once
// The views the mouse is taken to be inside, by address; the exit test
// sends a synthetic mouse-exited to each the pointer has left (a hidden or
// window-less view counts as left) and forgets it. Views are held weakly: a
// destroyed view drops out. Main thread.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

class QNViewMouseManager {
public:
    static QNViewMouseManager* sharedInstance();
    static QString pointerKey(const QObject* object);

    void mouseEnteredOnView(QWidget* view);
    void mouseExitedOnView(QWidget* view);
    void testOtherViewIsMouseExited(QWidget* keptView = nullptr);
    bool contains(QWidget* view) const { return view && testViewMaps.contains(pointerKey(view)); }

    // Whether the pointer lies over the visible part of the view.
    static bool hitMouseLocationInView(const QWidget* view);

private:
    QHash<QString, QPointer<QWidget>> testViewMaps;
};
