#pragma once
// A scroll view with a zoom factor: the document widget is shown scaled by
// it (the visible part of the document is the viewport divided by the
// factor), and a pop-up of ten preset factors can be tied to it. The view
// does not place the pop-up; a client that shows it places it. Main thread.

#include <QGraphicsView>
#include <QPointer>

class QComboBox;
class QGraphicsProxyWidget;

class QNZoomingScrollView : public QGraphicsView {
    Q_OBJECT
    Q_PROPERTY(double factor READ factor WRITE setFactor NOTIFY factorChanged)

public:
    // The binding name of the factor.
    static constexpr char QNZoomingScrollViewFactor[] = "factor";
    static const QStringList& labels();
    static const QList<float>& factors();

    explicit QNZoomingScrollView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    double factor() const { return m_factor; }
    void setFactor(double factor);
    QWidget* documentView() const;
    void setDocumentView(QWidget* view);
    // The part of the document the viewport shows, in document units.
    QSizeF visibleDocumentSize() const;

    QComboBox* factorPopUpButton() const { return m_popUp.data(); }
    void setFactorPopUpButton(QComboBox* popUp) { m_popUp = popUp; }
    // Makes the preset pop-up when none is set ("50%" selected).
    void validateFactorPopUpButton();
    // Ties the pop-up to the factor both ways (the "factor" binding); other
    // names bind nothing here. Binding twice makes the pop-up once.
    void bind(const QString& name);
    void unbind(const QString& name);

signals:
    void factorChanged(double factor);

private:
    double m_factor = 0.5;
    QGraphicsProxyWidget* m_proxy = nullptr;
    QPointer<QComboBox> m_popUp;
    QList<QMetaObject::Connection> m_binding;
};
