#pragma once
// The one table class: a QTableView with custom row heights that never
// takes the keyboard focus, with an optional view delegate (asked for and
// told of the row height) and event delegate (told of presses and releases
// after the table handled them). Both delegates are non-owning: a client
// clears them before it goes away.
//
// A cell widget set on a row (setIndexWidget) stands where the table shows
// that row, whatever frame its list gives it: the lists size their cells
// with frames at the origin, and a cell moved or resized off its row is put
// back at once (Qt itself places them only when it lays out its rows).
// Main thread.

#include <QHash>
#include <QPersistentModelIndex>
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
    // Qt watches every cell widget through this filter.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The index that shows `cell`, or an invalid one.
    QModelIndex indexOfCell(const QWidget* cell);
    // Puts `cell` where the table shows its row, as Qt's own layout does.
    void placeCell(QWidget* cell);

    QHash<const QWidget*, QPersistentModelIndex> m_cellIndex;
    bool m_placing = false;
    QNTableViewDelegate* m_viewDelegate = nullptr;
    QNTableViewEventDelegate* m_eventDelegate = nullptr;
};
