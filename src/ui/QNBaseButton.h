#pragma once
// The button of the whole client: five looks (normal, hover, pressed,
// state on, disabled), each with its own title, title colour, fill, stroke,
// width and image falling back to the normal one; its own click model (the
// action goes to the target on a release inside, or on the press when
// isInvokeUp is 0; the release is caught through QNCoreEventMonitor, so a
// release anywhere ends the pressed look); hover that can be limited to
// active windows; an image region and a title region laid out by the image
// position. Unflipped (y up). The enabled flag is the button's own: a
// disabled button still sees its events and routes them as the gate says.
// Main thread.

#include "ui/QNButton.h"
#include "ui/QNImageData.h"
#include "util/QNTextAttributes.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QNBaseButton : public QNButton {
    Q_OBJECT

public:
    // The platform's image positions.
    enum ImagePosition : quint32 {
        NSNoImage = 0, NSImageOnly = 1, NSImageLeft = 2, NSImageRight = 3, NSImageBelow = 4, NSImageAbove = 5,
        NSImageOverlaps = 6,
    };
    using Action = std::function<void(QNBaseButton*)>;

    explicit QNBaseButton(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNBaseButton() override;

    virtual void initVariable();

    // The platform's control and disabled control text colours.
    static QColor controlColor();
    static QColor disabledControlTextColor();

    // Target and action: the action runs only while the target is alive.
    void setTarget(QObject* target) { m_target = target; }
    QObject* target() const { return m_target.data(); }
    void setAction(Action action) { m_action = std::move(action); }
    void setTarget(QObject* target, Action action) { m_target = target; m_action = std::move(action); }
    bool hasTargetAndAction() const { return m_target && m_action; }
    void callInvokeAction(QMouseEvent* event);

    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }

    // Resolution of the current look.
    QString currentShowTitle() const;
    std::optional<QColor> currentTitleColor() const;
    std::optional<QColor> currentFillColor() const;
    std::optional<QColor> currentStrokeColor() const;
    double currentStrokeWidth() const;
    QNImageDataPtr currentDrawImage() const;

    // The position the layout and drawing read: a button left at image-only
    // with a title and no image of any state lays out as no image, so
    // factory-made title buttons show their title in the whole button.
    quint32 imagePosition() const;
    quint32 storedImagePosition() const { return m_imagePosition; }
    void setImagePosition(quint32 position);

    void setTitle(const QString& title);
    QString title() const { return m_baseTitle; }
    void setBaseTitle(const QString& t) { m_baseTitle = t; }
    void setOverTitle(const QString& t) { m_overTitle = t; }
    void setDownTitle(const QString& t) { m_downTitle = t; }
    void setCheckTitle(const QString& t) { m_checkTitle = t; }

    qint64 state() const { return m_state; }
    void setState(qint64 state) { m_state = state; update(); }
    bool selected() const { return m_state == 1; }
    void setSelected(bool on) { setState(on ? 1 : 0); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool isBordered() const { return m_bordered; }
    void setBordered(bool on) { m_bordered = on; setIsDrawStroke(on); }

    QFont textFont() const { return m_textFont.value_or(QFont()); }
    bool hasTextFont() const { return m_textFont.has_value(); }
    void setTextFont(const QFont& font) { m_textFont = font; }
    void setFont(const QFont& font) { m_textFont = font; }
    qint64 fontSize() const { return m_fontSize; }
    void setFontSize(qint64 size) { m_fontSize = size; update(); }
    void setFontColor(const QColor& c) { m_fontColor = c; update(); }
    void setOverColor(const QColor& c) { m_overColor = c; }
    void setDownColor(const QColor& c) { m_downColor = c; }
    void setCheckColor(const QColor& c) { m_checkColor = c; }
    void setDisableColor(const QColor& c) { m_disableColor = c; }

    bool isDrawFill() const { return m_isDrawFill; }
    void setIsDrawFill(bool on) { m_isDrawFill = on; update(); }
    bool isDrawStroke() const { return m_isDrawStroke; }
    void setIsDrawStroke(bool on) { m_isDrawStroke = on; update(); }
    void setIsDrawEnter(bool on) { m_isDrawEnter = on; }
    void setIsDrawDown(bool on) { m_isDrawDown = on; }
    void setIsHitMouse(bool on) { m_isHitMouse = on; }
    void setIsActionCheck(bool on) { m_isActionCheck = on; }
    qint64 isInvokeUp() const { return m_isInvokeUp; }
    void setIsInvokeUp(qint64 v) { m_isInvokeUp = v; }
    void setIsImageScale(bool on) { m_isImageScale = on; }
    void setIsFixImageScaleMax(bool on) { m_isFixImageScaleMax = on; }
    void setIsAutoUpdateImageRegion(bool on) { m_autoImageRegion = on; }
    void setIsAutoUpdateTitleRegion(bool on) { m_autoTitleRegion = on; }
    bool isAutoUpdateImageRegion() const { return m_autoImageRegion; }
    bool isAutoUpdateTitleRegion() const { return m_autoTitleRegion; }

    double xRadius() const { return m_xRadius; }
    double yRadius() const { return m_yRadius; }
    void setXRadius(double r) { m_xRadius = r; update(); }
    void setYRadius(double r) { m_yRadius = r; update(); }
    void setInsetImageX(double v) { m_insetImageX = v; }
    void setInsetImageY(double v) { m_insetImageY = v; }
    QRectF imageRegion() const { return m_imageRegion; }
    QRectF titleRegion() const { return m_titleRegion; }
    void setImageRegion(const QRectF& r) { m_imageRegion = r; }
    void setTitleRegion(const QRectF& r) { m_titleRegion = r; }

    void setRectFill(const QColor& c) { m_rectFill = c; update(); }
    void setOverFill(const QColor& c) { m_overFill = c; update(); }
    void setDownFill(const QColor& c) { m_downFill = c; update(); }
    void setCheckFill(const QColor& c) { m_checkFill = c; update(); }
    void setDisableFill(const QColor& c) { m_disableFill = c; }
    void setRectStroke(const QColor& c) { m_rectStroke = c; update(); }
    QColor rectStroke() const { return m_rectStroke; }
    void setOverStroke(const QColor& c) { m_overStroke = c; update(); }
    void setDownStroke(const QColor& c) { m_downStroke = c; update(); }
    void setCheckStroke(const QColor& c) { m_checkStroke = c; update(); }
    void setDisableStroke(const QColor& c) { m_disableStroke = c; }
    void setRectStrokeWidth(double w) { m_rectStrokeWidth = w; strokeChanged(); }
    void setOverStrokeWidth(double w) { m_overStrokeWidth = w; strokeChanged(); }
    void setDownStrokeWidth(double w) { m_downStrokeWidth = w; strokeChanged(); }
    void setCheckStrokeWidth(double w) { m_checkStrokeWidth = w; strokeChanged(); }
    void setGradientStartColor(const QColor& c) { m_gradientStart = c; }
    void setGradientStopColor(const QColor& c) { m_gradientStop = c; }
    void setGradientAngle(double a) { m_gradientAngle = a; }
    QColor gradientStartColor() const { return m_gradientStart; }
    QColor gradientStopColor() const { return m_gradientStop; }
    double gradientAngle() const { return m_gradientAngle; }

    void setImageNormal(QNImageDataPtr image) { m_imageNormal = std::move(image); update(); }
    void setImageEnter(QNImageDataPtr image);
    void setImagePress(QNImageDataPtr image);
    void setImageStateOn(QNImageDataPtr image);
    void setImageDisable(QNImageDataPtr image);
    // One image for all five looks.
    void setAllImages(const QNImageDataPtr& image);
    QNImageDataPtr imageNormal() const { return m_imageNormal; }
    QNImageDataPtr imageEnter() const { return m_imageEnter; }
    QNImageDataPtr imagePress() const { return m_imagePress; }
    QNImageDataPtr imageStateOn() const { return m_imageStateOn; }
    QNImageDataPtr imageDisable() const { return m_imageDisable; }

    // Layout (both regions for the current image position).
    void updateDrawRegionWhenSetImagePosition();
    void updateImageRegionByEvent(const QRectF& rect);
    void updateTitleRegionByEvent(const QRectF& rect);
    QRectF getShowImageRectangle() const;
    QRectF getShowTitleRectangle() const;
    // The attributes the title is drawn with.
    QNTextAttributes attributeStringInfo() const;
    // Where the image of `region` is drawn and where the title of `region` is drawn.
    QRectF showImageRectInRectangle(const QRectF& region) const;
    QRectF showTitleRectInRectangle(const QRectF& region) const;

    void setFrameSize(const QSizeF& size) override;
    void setEnableTrackingAreas(bool on) override;

    bool hitMouseInView(const QEvent* event = nullptr) const { return hitPointerInView(event); }
    bool hitTestMousePosition(const QPointF& point) const { return bounds().contains(point); }
    bool canBecomeFirstResponder() const { return isVisible() && m_enabled; }

    void mouseDown(QMouseEvent* e) override;
    void mouseUp(QMouseEvent* e) override;
    void mouseEntered(QEvent* e) override;
    void mouseExited(QEvent* e) override;
    void rightMouseDown(QMouseEvent* e) override;
    void rightMouseUp(QMouseEvent* e) override;

    void drawRect(QPainter& painter, const QRectF& dirty) override;
    virtual void drawRectStyle(QPainter& painter, const QRectF& dirty);
    virtual void drawRectInfo(QPainter& painter, const QRectF& dirty);
    void drawShowImageInRectangle(QPainter& painter, const QRectF& rect);
    void drawShowTitleInRectangle(QPainter& painter, const QRectF& rect);

protected:
    void viewDidHide() override;
    void viewDidUnhide() override;
    void viewDidMoveToWindow() override;
    bool canDraw() const { return parentWidget() && !bounds().isEmpty(); }

private:
    void strokeChanged() { if (m_isDrawStroke) update(); }
    bool hasAnyImage() const;

    QPointer<QObject> m_target;
    Action m_action;
    qint64 m_tag = 0;
    qint64 m_state = 0;
    bool m_enabled = true;
    bool m_bordered = false;
    quint32 m_imagePosition = NSImageOnly;

    bool m_isDrawFill = false, m_isDrawStroke = false, m_isDrawEnter = true, m_isDrawDown = true;
    bool m_isHitMouse = true, m_isActionCheck = false;
    qint64 m_isInvokeUp = 1;
    bool m_isImageScale = false, m_isFixImageScaleMax = false;
    bool m_autoImageRegion = true, m_autoTitleRegion = true;
    double m_xRadius = 4, m_yRadius = 4, m_insetImageX = 0, m_insetImageY = 0;
    QRectF m_imageRegion, m_titleRegion;

    QColor m_rectFill, m_overFill, m_downFill, m_checkFill, m_disableFill;
    QColor m_rectStroke, m_overStroke, m_downStroke, m_checkStroke, m_disableStroke;
    double m_rectStrokeWidth = 1, m_overStrokeWidth = 1, m_downStrokeWidth = 1, m_checkStrokeWidth = 1;
    QColor m_gradientStart, m_gradientStop;
    double m_gradientAngle = 0;

    QString m_baseTitle, m_overTitle, m_downTitle, m_checkTitle;
    std::optional<QFont> m_textFont;
    qint64 m_fontSize = 12;
    QColor m_fontColor, m_overColor, m_downColor, m_checkColor, m_disableColor;

    QNImageDataPtr m_imageNormal, m_imageEnter, m_imagePress, m_imageStateOn, m_imageDisable;
};
