#pragma once
// The pop-up (drop-down choice) button: a QComboBox whose whole look is
// drawn by QNPopUpButtonCell; the list, items, selection and signals are
// Qt's. Just before its list opens it posts kWillPopUpNotification with
// {"sender": the button (QObject*)}, so that an owner can refresh the items
// first. A pull-down button shows a face of its own (a title and an image,
// apart from any item) and opens the menu attached to it instead of the
// list. Main thread.

#include "ui/QNPopUpButtonCell.h"

#include <QComboBox>
#include <QImage>
#include <QPointer>

#include <QMenu>

class QNPopUpButton : public QComboBox {
    Q_OBJECT

public:
    static constexpr const char* kWillPopUpNotification = "QNPopUpButtonWillPopUpNotification";

    explicit QNPopUpButton(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    QNPopUpButtonCell& cell() { return m_cell; }
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame);
    QRectF bounds() const { return QRectF(QPointF(0, 0), m_frame.size()); }
    // 1: the list opens below the button (the minimum-Y edge).
    quint32 preferredEdge() const { return m_preferredEdge; }
    void setPreferredEdge(quint32 edge) { m_preferredEdge = edge; }
    // Posts kWillPopUpNotification, then opens the list.
    void showPopup() override;

    // The face of a pull-down button: shown in place of the current item's
    // title and image while set.
    void setFace(const QString& title, const QImage& image = QImage());
    void clearFace();
    bool hasFace() const { return m_hasFace; }
    QString faceTitle() const { return m_faceTitle; }
    QImage faceImage() const { return m_faceImage; }
    // The menu that opens under the button in place of the list (not owned;
    // null: the list opens as usual). The will-pop-up observers may attach it.
    QMenu* pullDownMenu() const { return m_pullDownMenu.data(); }
    void setPullDownMenu(QMenu* menu) { m_pullDownMenu = menu; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QNPopUpButtonCell m_cell;
    QRectF m_frame;
    quint32 m_preferredEdge = 1;
    bool m_hasFace = false;
    QString m_faceTitle;
    QImage m_faceImage;
    QPointer<QMenu> m_pullDownMenu;
};
