#pragma once
// Window queries over QWindow (Qt Gui only). A view asks through its
// window's handle; a view outside any window passes nullptr. Main thread.

class QWindow;

class QNWindowAdditions {
public:
    // True for the key window (the focus window); else true for a panel (a
    // Qt::Tool window) while the application is active; else false. A main
    // window whose dialog has the focus is not the key window. False for
    // nullptr.
    static bool isWindowActive(const QWindow* window);
    static bool isWindowActive(bool isKeyWindow, bool isPanel, bool applicationActive);
    // True without a window or a screen; else the screen's answer.
    static bool isRetinaDisplay(const QWindow* window);
};
