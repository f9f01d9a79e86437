/*
 * Hides the row at once when its adapter goes and deletes it later, so a handler still running in
 * the cell can finish.
 */
#include "meeting/participants/QNContactRowAdapter.h"

#include "meeting/participants/QNContactViewCell.h"
#include "ui/MyFlashLightView.h"

QNContactRowAdapter::QNContactRowAdapter(QNContactViewCell* cell) : m_cell(cell) {}

QNContactRowAdapter::~QNContactRowAdapter() {
    if (!m_cell) return;
    m_cell->hide();
    m_cell->deleteLater();
}

void QNContactRowAdapter::reloadCellContentViewWaveState() {
    if (m_cell) m_cell->reloadCellContentViewWaveState();
}
