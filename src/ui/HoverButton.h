#pragma once
// A push button that shows its alternate image while the pointer is over it
// (in active and inactive windows alike) and its own image otherwise, with
// a settable title colour. Main thread.

#include <QIcon>
#include <QPushButton>

class HoverButton : public QPushButton {
    Q_OBJECT

public:
    explicit HoverButton(QWidget* parent = nullptr);

    QIcon alternateImage() const { return m_alternate; }
    void setAlternateImage(const QIcon& icon) { m_alternate = icon; }
    QIcon imageTmp() const { return m_imageTmp; }
    void setImageTmp(const QIcon& icon) { m_imageTmp = icon; }
    void setButtonTitleColor(const QColor& color);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QIcon m_alternate;
    QIcon m_imageTmp;
};

// Recolours the whole title of a button, keeping its font.
void setTitleColor(QAbstractButton* button, const QColor& color);
