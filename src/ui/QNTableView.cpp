/*
 * Keeps cell widgets on their rows and reports row heights and mouse buttons to two optional
 * delegates. When a cell in the viewport moves or resizes, eventFilter calls placeCell, which
 * finds the row through indexOfCell and sets the geometry again. m_cellIndex remembers which index
 * shows which widget, and m_placing stops the correction from triggering itself.
 */
#include "QNTableView.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyleOptionViewItem>

#include <cmath>

QNTableView::QNTableView(QWidget* parent) : QTableView(parent) {
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
}

double QNTableView::rowHeight() const {
    if (m_viewDelegate) {
        // The delegate takes a non-const table, hence the cast in this const method. An answer of
        // 0.4 becomes 1 and 30.5 is returned unrounded.
        if (const auto h = m_viewDelegate->rowHeightForTableView(const_cast<QNTableView*>(this)))
            return std::isnan(*h) || *h < 1.0 ? 1.0 : *h;
    }
    return verticalHeader()->defaultSectionSize();
}

void QNTableView::setRowHeight(double height) {
    // The minimum is lowered first because the header holds its default size to at least the
    // minimum, which would keep small rows from taking effect.
    verticalHeader()->setMinimumSectionSize(1);
    // The header takes whole pixels: 22.5 is stored as 23, while the delegate below is told 22.5.
    verticalHeader()->setDefaultSectionSize(int(std::lround(height)));
    if (m_viewDelegate) m_viewDelegate->setRowHeight(this, height);
}

void QNTableView::mousePressEvent(QMouseEvent* event) {
    // The table goes first, so selection and current index are already updated when the delegate
    // is called.
    QTableView::mousePressEvent(event);
    if (!m_eventDelegate) return;
    if (event->button() == Qt::LeftButton) m_eventDelegate->mouseDown(this, event);
    else if (event->button() == Qt::RightButton) m_eventDelegate->rightMouseDown(this, event);
}

void QNTableView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (!m_eventDelegate) return;
    if (event->button() == Qt::LeftButton) m_eventDelegate->mouseUp(this, event);
    else if (event->button() == Qt::RightButton) m_eventDelegate->rightMouseUp(this, event);
}

bool QNTableView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // placeCell itself causes Move and Resize events that come back here; without the m_placing
    // test they would start another placement.
    if ((type == QEvent::Move || type == QEvent::Resize) && !m_placing && watched->isWidgetType()) {
        auto* cell = static_cast<QWidget*>(watched);
        if (cell->parentWidget() == viewport()) placeCell(cell);
    }
    return QTableView::eventFilter(watched, event);
}

QModelIndex QNTableView::indexOfCell(const QWidget* cell) {
    const QPersistentModelIndex known = m_cellIndex.value(cell);
    // A persistent index follows its row when others are inserted above it, but the row may since
    // have been given another widget. The entry therefore counts only while the table still shows
    // this very cell there.
    if (known.isValid() && indexWidget(known) == cell) return known;
    // Rows came, went or took new cells: read the table's cells again.
    m_cellIndex.clear();
    QAbstractItemModel* m = model();
    if (!m) return {};
    QModelIndex found;
    for (int r = 0; r < m->rowCount(rootIndex()); ++r)
        for (int c = 0; c < m->columnCount(rootIndex()); ++c) {
            const QModelIndex index = m->index(r, c, rootIndex());
            if (const QWidget* widget = indexWidget(index)) {
                m_cellIndex.insert(widget, index);
                // The scan goes on after a match so that the other cells are remembered too. It
                // visits rows times columns, so 1000 rows of 2 columns cost 2000 lookups.
                if (widget == cell) found = index;
            }
        }
    return found;
}

void QNTableView::placeCell(QWidget* cell) {
    const QModelIndex index = indexOfCell(cell);
    if (!index.isValid()) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    // A row Qt has not laid out yet gets its place from Qt's next layout.
    if (!option.rect.isValid()) return;
    QAbstractItemDelegate* delegate = itemDelegateForIndex(index);
    m_placing = true;
    // Going through the delegate lets one that overrides updateEditorGeometry decide where in the
    // row the cell stands.
    if (delegate) delegate->updateEditorGeometry(cell, option, index);
    else cell->setGeometry(option.rect);
    m_placing = false;
}
