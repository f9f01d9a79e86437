#pragma once
// What a text field reports while it is edited, and the raw mouse and key
// events it sees. Every operation is optional: the defaults answer as an
// absent operation does. Main thread.

class QNBaseTextField;
class QKeyEvent;
class QMouseEvent;

class QNTextFieldDelegate {
public:
    virtual ~QNTextFieldDelegate() = default;
    virtual bool textFieldShouldClear(QNBaseTextField*) { return true; }
    virtual void textFieldDidBeginEditing(QNBaseTextField*) {}
    virtual bool textFieldShouldEndEditing(QNBaseTextField*) { return true; }
    virtual void textFieldDidEndEditing(QNBaseTextField*) {}
    virtual bool textFieldShouldReturn(QNBaseTextField*) { return true; }
    virtual void textFieldDidChange(QNBaseTextField*) {}
};

class QNTextFieldEventDelegate {
public:
    virtual ~QNTextFieldEventDelegate() = default;
    virtual bool mouseDown(QNBaseTextField*, QMouseEvent*) { return true; }
    virtual bool mouseUp(QNBaseTextField*, QMouseEvent*) { return true; }
    // False swallows the key; true lets the field handle it.
    virtual bool keyDown(QNBaseTextField*, QKeyEvent*) { return true; }
    virtual bool keyUp(QNBaseTextField*, QKeyEvent*) { return true; }
};
