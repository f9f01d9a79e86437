/*
 * Keeps running sums of row heights, where m_offsets[i] is the top of row i and the last entry the
 * total height, and works out from them which rows touch the viewport. reloadData extends the
 * sums, updateScroller turns the total into a scroll range, and layoutRowsInView fetches and
 * places the views. Wheel turns and scrollRowToVisible both go through the scroller's value, whose
 * change signal starts a layout pass.
 */
#include "QNChatListView.h"

#include "ui/QNScrollStep.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// Width of the overlay scroller.
constexpr int kScrollerWidth = 10;

}  // namespace

QNChatListView::QNChatListView(QWidget* parent) : QWidget(parent) {
    m_content = new QWidget(this);
    m_content->setAutoFillBackground(false);
    m_scroller = new QScrollBar(Qt::Vertical, this);
    m_scroller->hide();
    connect(m_scroller, &QScrollBar::valueChanged, this, [this] { layoutRowsInView(); });
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

// Cuts the sums back to the top of row `from`, then appends one per row: heights 20 and 30 after a
// total of 100 add 120 and 150. `from` must not exceed the number of rows already measured.
void QNChatListView::measureRows(qint64 from, qint64 count) {
    m_offsets.resize(size_t(from + 1));
    m_offsets.reserve(size_t(from + count + 1));
    double y = m_offsets.back();
    for (qint64 row = from; row < from + count; ++row) {
        const double h = m_dataSource ? m_dataSource->tableViewHeightOfRow(this, row) : 0;
        // NaN, infinite and negative heights count as 0, which keeps the offsets ascending as the
        // binary search in rowAt requires.
        y += std::isfinite(h) && h > 0 ? h : 0;
        m_offsets.push_back(y);
    }
}

void QNChatListView::reloadData() {
    const qint64 rows = m_dataSource ? std::max<qint64>(0, m_dataSource->numberOfRowsInTableView(this)) : 0;
    const qint64 known = numberOfRows();
    // With the same width and the same count nothing is measured, so known rows keep their first
    // height.
    if (m_measuredWidth != width() || rows < known) {
        m_measuredWidth = width();
        measureRows(0, rows);
    } else if (rows > known) {
        measureRows(known, rows - known);
    }
    updateScroller();
    layoutRowsInView();
}

double QNChatListView::rowOffset(qint64 row) const {
    if (row < 0 || row >= qint64(m_offsets.size())) return contentHeight();
    return m_offsets[size_t(row)];
}

double QNChatListView::scrollOffset() const { return m_scroller->value(); }

void QNChatListView::setScrollOffset(double y) { m_scroller->setValue(int(std::lround(y))); }

void QNChatListView::scrollRowToVisible(qint64 row) {
    if (row < 0 || row >= numberOfRows()) return;
    const double top = rowOffset(row), bottom = rowOffset(row + 1);
    const double view = height();
    double y = scrollOffset();
    // With a view 300 high scrolled to 100, a row from 380 to 420 ends below 400, so y becomes 420
    // - 300 = 120.
    if (bottom - top >= view || top < y) y = top;
    else if (bottom > y + view) y = bottom - view;
    // The scroller holds whole numbers; rounding 120.4 down would cut off the row's last fraction.
    setScrollOffset(std::ceil(y));
    // An unchanged scroller value emits no signal, so the pass is run here as well.
    layoutRowsInView();
}

void QNChatListView::updateScroller() {
    const int range = std::max(0, int(std::ceil(contentHeight() - height())));
    // A smaller range can clamp the value and emit valueChanged halfway through; both callers run
    // a layout pass themselves afterwards.
    m_scroller->blockSignals(true);
    m_scroller->setRange(0, range);
    m_scroller->setPageStep(std::max(1, height()));
    m_scroller->setSingleStep(nk::ui::scrollLineStep(height()));
    m_scroller->blockSignals(false);
    m_scroller->setGeometry(width() - kScrollerWidth, 0, kScrollerWidth, height());
    m_scroller->setVisible(range > 0);
    m_scroller->raise();
}

qint64 QNChatListView::rowAt(double y) const {
    // The last row whose top is at or above y.
    auto it = std::upper_bound(m_offsets.begin(), m_offsets.end(), y);
    // With offsets 0, 20, 50 and y = 20 the search stops at index 2, which gives row 1.
    return std::max<qint64>(0, qint64(it - m_offsets.begin()) - 1);
}

void QNChatListView::layoutRowsInView() {
    // Calls into the data source may lead back here; a nested pass is dropped so that m_inView is
    // not rebuilt underneath this one.
    if (m_laying) return;
    m_laying = true;
    const double top = scrollOffset();
    // The content widget never scrolls: it covers the viewport, and rows are placed relative to
    // `top`.
    m_content->setGeometry(0, 0, width(), height());
    QList<QPair<qint64, QPointer<QWidget>>> shown;
    const qint64 rows = numberOfRows();
    if (m_dataSource && rows > 0 && height() > 0) {
        for (qint64 row = rowAt(top); row < rows && rowOffset(row) < top + height(); ++row) {
            QWidget* view = m_dataSource->tableViewViewForRow(this, row);
            if (!view) continue;
            if (view->parentWidget() != m_content) view->setParent(m_content);
            const QRect place(0, int(std::lround(rowOffset(row) - top)), width(),
                              int(std::lround(rowOffset(row + 1) - rowOffset(row))));
            if (view->geometry() != place) view->setGeometry(place);
            view->show();
            shown.append({row, view});
        }
    }
    for (const auto& entry : m_inView) {
        if (!entry.second) continue;
        // Views are compared by widget, not by row, because the data source may return the same
        // widget for a different row.
        const bool still = std::any_of(shown.begin(), shown.end(), [&](const auto& s) { return s.second == entry.second; });
        if (!still) entry.second->hide();
    }
    m_inView = shown;
    m_scroller->raise();
    m_laying = false;
}

QList<qint64> QNChatListView::rowsInView() const {
    QList<qint64> rows;
    for (const auto& entry : m_inView)
        if (entry.second) rows << entry.first;
    return rows;
}

QWidget* QNChatListView::viewOfRowInView(qint64 row) const {
    for (const auto& entry : m_inView)
        if (entry.first == row) return entry.second.data();
    return nullptr;
}

void QNChatListView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateScroller();
    layoutRowsInView();
}

void QNChatListView::wheelEvent(QWheelEvent* event) {
    const QPoint pixels = event->pixelDelta();
    const double lines = event->angleDelta().y() / 120.0 * QApplication::wheelScrollLines();
    // Pixel deltas win when present; otherwise one notch of 120 at 3 lines moves three single
    // steps.
    const double dy = !pixels.isNull() ? pixels.y() : lines * m_scroller->singleStep();
    setScrollOffset(scrollOffset() - dy);
    event->accept();
}
