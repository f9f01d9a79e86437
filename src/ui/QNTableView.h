#pragma once
// The one table class: a QTableView with custom row heights that never
// takes the keyboard focus, with an optional view delegate (asked for and
// told of the row height) and event delegate (told of presses and releases
// after the table handled them). Both delegates are non-owning: a client
// clears them before it goes away. Main thread.

#include <QTableView>

#include <optional>

class QNTableView;

class QNTableViewDelegate {
public:
    virtual ~QNTableViewDelegate() = default;
    // No value: the delegate leaves the height to the table.
    virtual std::optional<double> rowHeightForTableView(QNTableView*) { return std::nullopt; }
    virtual void setRowHeight(QNTableView*, double) {}
};

class QNTableViewEventDelegate {
public:
    virtual ~QNTableViewEventDelegate() = default;
    virtual void mouseDown(QNTableView*, QMouseEvent*) {}
    virtual void mouseUp(QNTableView*, QMouseEvent*) {}
    virtual void rightMouseDown(QNTableView*, QMouseEvent*) {}
    virtual void rightMouseUp(QNTableView*, QMouseEvent*) {}
};

class QNTableView : public QTableView {
    Q_OBJECT

public:
    explicit QNTableView(QWidget* parent = nullptr);

    // The delegate's answer, at least 1 (NaN gives 1); else the stored height.
    double rowHeight() const;
    void setRowHeight(double height);
    bool becomeFirstResponder() { return false; }

    void setViewDelegate(QNTableViewDelegate* d) { m_viewDelegate = d; }
    void setEventDelegate(QNTableViewEventDelegate* d) { m_eventDelegate = d; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QNTableViewDelegate* m_viewDelegate = nullptr;
    QNTableViewEventDelegate* m_eventDelegate = nullptr;
};
