/*
 * Paints a title bar and holds its close button and two optional side views. A paint draws either
 * the picture or the filled bar shape, then the title, which is read from the host window at that
 * moment. The setters of the side views store them without placing them, so layoutAllSubviews()
 * has to run afterwards.
 */
#include "QNMeetingHeaderView.h"

#include "ui/QNBaseButton.h"
#include "ui/QNImageDataFactory.h"
#include "util/NSContorlUtility.h"
#include "util/QNWindowAdditions.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

QNMeetingHeaderView::QNMeetingHeaderView(const QRectF& frame, QWidget* parent) : QNFrameWidget(frame, parent) {
    drawTitle = true;
    // The centring uses the height passed in, and layoutAllSubviews() does not move this button.
    // In a 40 high bar it sits at y = 10.
    m_closeButton = new QNBaseButton(QRectF(6, (frame.height() - 20) / 2, 20, 20), this);
    if (const auto sheet = QNImageDataFactory::sharedInstance()->imageSourceWithName(QStringLiteral("btnWindowsClose"))) {
        m_closeButton->setImageNormal(sheet->imageDataWithIndex(0));
        m_closeButton->setImageEnter(sheet->imageDataWithIndex(1));
        m_closeButton->setImagePress(sheet->imageDataWithIndex(2));
        m_closeButton->setImageDisable(sheet->imageDataWithIndex(3));
    }
    m_closeButton->setImagePosition(QNBaseButton::NSImageOnly);
    m_closeButton->setTarget(this, [this](QNBaseButton*) {
        if (window()) window()->close();
    });
}

void QNMeetingHeaderView::layoutAllSubviews() {
    const QRectF b = bounds();
    if (b.isEmpty()) return;
    auto place = [&b](QWidget* view, bool right) {
        if (!view) return;
        const QSizeF s = view->size();
        const QRectF frame(right ? b.width() - s.width() : 0, (b.height() - s.height()) * 0.5, s.width(), s.height());
        if (auto* ours = qobject_cast<QNFrameWidget*>(view)) ours->setFrame(frame);
        else view->move(int(frame.x()), int(b.height() - frame.y() - frame.height()));
    };
    place(m_leftView, false);
    place(m_rightView, true);
}

QRectF QNMeetingHeaderView::backgroundImageRect() const {
    if (!backgroundData || !backgroundData->hasImage() || backgroundData->scaleWidth <= 0) return QRectF();
    const QRectF b = bounds();
    // The picture is scaled to the bar's width: 600 x 100 in a 300 x 28 bar becomes 50 high at y =
    // -22, so its top edge meets the bar's and the surplus falls below the bar.
    const double h = backgroundData->scaleHeight * (b.width() / backgroundData->scaleWidth);
    return QRectF(0, b.height() - h, b.width(), h);
}

QPainterPath QNMeetingHeaderView::barPath() const {
    const QRectF b = bounds();
    const double r = 4.0;
    QPainterPath p;
    p.moveTo(b.x(), b.y() - 0.5);
    p.lineTo(b.x(), b.y() + b.height() - r);
    // Qt counts arc angles for y down, so with y up 270 and -90 point to the top. This arc runs
    // from the left side to the top edge, the next from the top edge to the right side.
    p.arcTo(QRectF(b.x(), b.y() + b.height() - 2 * r, 2 * r, 2 * r), 180, 90);
    p.lineTo(b.x() + b.width() - r, b.y() + b.height());
    p.arcTo(QRectF(b.x() + b.width() - 2 * r, b.y() + b.height() - 2 * r, 2 * r, 2 * r), -90, 90);
    p.lineTo(b.x() + b.width(), b.y() - 0.5);
    p.closeSubpath();
    return p;
}

void QNMeetingHeaderView::drawRect(QPainter& painter, const QRectF&) {
    if (bounds().isEmpty()) return;
    const QRectF picture = backgroundImageRect();
    if (!picture.isNull()) {
        drawImageUpright(painter, picture, backgroundData->imageData);
    } else {
        painter.fillPath(barPath(), m_backgroundColor.isValid() ? m_backgroundColor : QColor(Qt::white));
    }
    drawShowTitleInRectangle(painter, bounds());
}

void QNMeetingHeaderView::drawShowTitleInRectangle(QPainter& painter, const QRectF& r) {
    const QString title = window() ? window()->windowTitle() : QString();
    if (!drawTitle || r.isEmpty() || title.isEmpty()) return;
    const bool key = window() && QNWindowAdditions::isWindowActive(window()->windowHandle());
    const QColor ink = QColor(key ? 50 : 80, key ? 50 : 80, key ? 50 : 80);
    const QFont font = NSContorlUtility::systemFont(13);
    const QSizeF s = QFontMetricsF(font).size(Qt::TextSingleLine, title);
    const QRectF at(r.x() + r.width() * 0.5 - s.width() / 2, r.y() + r.height() * 0.5 - s.height() / 2, s.width(), s.height());
    // With y up, -1 is one unit lower. The light copy is drawn first and shows as a rim under the
    // dark text.
    drawTextUpright(painter, at.translated(0, -1), title, font, QColor(240, 240, 240), int(Qt::AlignCenter));
    drawTextUpright(painter, at, title, font, ink, int(Qt::AlignCenter));
}

void QNMeetingHeaderView::mouseDown(QMouseEvent* e) {
    // windowHandle() is null until the native window exists; a press before that does nothing.
    if (e && window() && window()->windowHandle()) window()->windowHandle()->startSystemMove();
}
