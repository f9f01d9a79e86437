#pragma once
// Finding a view by its identifier (the widget's object name). Main thread.

class QString;
class QWidget;

class VLCustomEvent {
public:
    // The first direct child of `view` with that identifier; children of
    // children are not searched. Null when none matches.
    static QWidget* viewWithIdentifier(const QString& identifier, QWidget* view);
};
