#pragma once
// One row of the small drop-down lists (the page and zoom lists of the
// documents pane, the chat target list): one line of text drawn from its
// label, lit while the pointer is over it, a press reported to its list
// through the event delegate. At most one row of the process is lit at a
// time: lighting a row puts out the one lit before, even when that row's
// leave report never came (its list was rebuilt). The check-mark view and
// the separator line exist but stay hidden. Unflipped. Main thread.

#include "ui/QNTableCellView.h"

#include <QPointer>

class QNBaseLabel;
class QNBaseView;

class QNDocSelectMenuCell : public QNTableCellView {
    Q_OBJECT

public:
    static constexpr double cellHeight() { return 21.0; }
    // The lit row, or null.
    static QNDocSelectMenuCell* mouserEnterCell();
    // The background of a lit row.
    static QColor selectedMenuItemColor();

    explicit QNDocSelectMenuCell(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNDocSelectMenuCell() override;

    void installSeparatorLine();
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void setFrameSize(const QSizeF& size) override;

    qint64 menuTag() const { return m_menuTag; }
    void setMenuTag(qint64 tag) { m_menuTag = tag; }
    qint64 menuType() const { return m_menuType; }
    void setMenuType(qint64 type) { m_menuType = type; }
    qint64 rowIndex() const { return m_rowIndex; }
    void setRowIndex(qint64 row) { m_rowIndex = row; }
    QNBaseView* selectImage() const { return m_selectImage; }
    QNBaseLabel* selectLabel() const { return m_selectLabel; }
    QNBaseView* separatorLine() const { return m_separatorLine; }

    QString selectLabelString() const;
    // A null text stores "".
    void setSelectLabelString(const QString& text);

    void mouseEntered(QEvent* e) override;
    void mouseExited(QEvent* e) override;
    bool hitMouseInView() const { return hitPointerInView(nullptr); }

    void drawRect(QPainter& painter, const QRectF& dirty) override;
    // The label's text in frame `f`, placed by the alignment of this cell's
    // own label: centred at the frame's middle less 2, unclipped; left or
    // right cut at the frame's width with an ellipsis.
    void drawTextWithFrame(QPainter& painter, const QRectF& f, const QNBaseLabel* label) const;
    // Where drawTextWithFrame puts the text of `label` (empty when nothing is drawn).
    QRectF textRectWithFrame(const QRectF& f, const QNBaseLabel* label) const;

protected:
    void viewDidHide() override;
    void viewDidUnhide() override;
    void viewDidMoveToWindow() override;

private:
    void light();
    void putOut();

    qint64 m_menuTag = 0;
    qint64 m_menuType = 0;
    qint64 m_rowIndex = 0;
    QNBaseView* m_selectImage = nullptr;
    QNBaseLabel* m_selectLabel = nullptr;
    QNBaseView* m_separatorLine = nullptr;
};
