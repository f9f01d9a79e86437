#pragma once
// The plain titled window of the login window and the alerts: a top-level
// widget that tells its close delegate once when it will close, and asks it
// whether it may. Main thread.

#include <QWidget>

#include <functional>

class QNEventWindow : public QWidget {
    Q_OBJECT

public:
    explicit QNEventWindow(QWidget* parent = nullptr);

    // Asked before every close; true lets the window close.
    std::function<bool()> windowShouldClose;
    // Told once per close, before the window hides.
    std::function<void()> windowWillClose;
    // The frame the controllers remember (before full screen, for example).
    QRect saveFrame;

    // Where the content view starts (below our own title bar, if any).
    virtual QPoint contentOrigin() const { return QPoint(0, 0); }

    // Centres the window on `parent`'s window, or on its screen without one.
    void centreOn(const QWidget* parent);

protected:
    void closeEvent(QCloseEvent* event) override;
};
