/*
 * Shows one picture button with a label on top, both in a container whose size depends on the mini
 * state. The constructor builds the subviews, so the setters can act at once: they store their
 * value, then reloadImages() hands the matching pictures to the button. layoutAllSubviews() keeps
 * the container centred.
 */
#include "QNMeetingImageButton.h"

#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNImageDataFactory.h"
#include "util/NSContorlUtility.h"

QNMeetingImageButton::QNMeetingImageButton(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    initVariable();
    installAllSubviews();
}

QSizeF QNMeetingImageButton::containerSize() const { return m_isMiniState ? QSizeF(36, 40) : QSizeF(178, 40); }

void QNMeetingImageButton::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    m_baseContainer = new QNView(QRectF(QPointF(0, 0), containerSize()), this);
    m_textBackground = new QNBaseButton(QRectF(QPointF(0, 0), containerSize()), m_baseContainer);
    m_textBackground->setIsImageScale(true);
    m_textBackground->setImagePosition(QNBaseButton::NSImageOnly);
    m_textBackground->setTarget(this, [this](QNBaseButton* sender) {
        // m_delegate is a plain pointer tested just for null, so its owner must clear it here
        // before destroying the delegate.
        if (m_delegate) m_delegate->imageButton(this, sender);
    });
    m_textButton = new QNBaseLabel(QRectF(QPointF(0, 0), containerSize()), m_textBackground);
    m_textButton->setTextColor(Qt::white);
    m_textButton->setFont(NSContorlUtility::systemFont(16));
    m_textButton->setNumberOfLines(1);
    m_textButton->setText(QString());
    // The label never takes the press from the picture under it.
    m_textButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    reloadImages();
    layoutAllSubviews();
}

void QNMeetingImageButton::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    if (!m_baseContainer) return;
    const QRectF b = bounds();
    const QSizeF size = containerSize();
    // In 200 x 60 bounds the container sits at (11, 10), or at (82, 10) in mini state. In smaller
    // bounds the offsets turn negative and it overhangs equally on both sides.
    m_baseContainer->setFrame(
        QRectF((b.width() - size.width()) / 2, (b.height() - size.height()) / 2, size.width(), size.height()));
    m_textBackground->setFrame(QRectF(QPointF(0, 0), size));
    m_textButton->setFrame(QRectF(QPointF(0, 0), size));
}

void QNMeetingImageButton::setIsMiniState(bool on) {
    // The flag comes first: reloadImages() picks the sheet by it and containerSize() the width.
    m_isMiniState = on;
    if (m_textButton) m_textButton->setHidden(on);
    reloadImages();
    layoutAllSubviews();
}

void QNMeetingImageButton::setImageName(const QString& name) {
    m_imageName = name;
    reloadImages();
}

void QNMeetingImageButton::setImageMiniName(const QString& name) {
    m_imageMiniName = name;
    reloadImages();
}

void QNMeetingImageButton::reloadImages() {
    if (!m_textBackground) return;
    const QString name = m_isMiniState ? m_imageMiniName : m_imageName;
    const QNImageSourcePtr sheet =
        name.isEmpty() ? nullptr : QNImageDataFactory::sharedInstance()->imageSourceWithName(name, QStringLiteral("png"));
    // Without a sheet the cells are null, so the pictures of an earlier name are replaced as well.
    const auto cell = [&sheet](int index) { return sheet ? sheet->imageDataWithIndex(index) : nullptr; };
    m_textBackground->setImageNormal(cell(0));
    m_textBackground->setImageEnter(cell(1));
    m_textBackground->setImagePress(cell(2));
    m_textBackground->setImageDisable(cell(3));
    m_textBackground->setImageStateOn(cell(2));
    m_textBackground->update();
}

bool QNMeetingImageButton::isEnabled() const { return m_textBackground && m_textBackground->isEnabled(); }

// QWidget's own setEnabled() is not virtual, so a call through a QWidget pointer switches the
// whole view and not the inner button alone.
void QNMeetingImageButton::setEnabled(bool on) {
    if (m_textBackground) m_textBackground->setEnabled(on);
}
