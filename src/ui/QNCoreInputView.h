#pragma once
// A prompt panel asking for one line of text: a title line, a text field
// with a placeholder, and confirm and cancel buttons whose presses go to a
// delegate (which reads the text from textInput). Flipped (y down). Main
// thread.

#include "ui/QNFrameWidget.h"

#include <QFont>

class QNBaseLabel;
class QNBaseTextField;
class QNCoreInputView;
class QPushButton;

class QNCoreInputViewDelegate {
public:
    virtual ~QNCoreInputViewDelegate() = default;
    // True disables the pressed button.
    virtual bool didEnterButtonPress(QNCoreInputView*, QPushButton*) { return false; }
    virtual bool didCancelButtonPress(QNCoreInputView*, QPushButton*) { return false; }
};

class QNCoreInputView : public QNFrameWidget {
    Q_OBJECT

public:
    explicit QNCoreInputView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    bool isFlipped() const override { return true; }
    void initAllVariable();
    void installAllSubviews();
    // Nothing until the view has a parent and both buttons exist.
    void layoutAllSubviews() override;

    void setTitle(const QString& t) { m_title = t; layoutAllSubviews(); }
    void setTitleFont(const QFont& f) { m_titleFont = f; layoutAllSubviews(); }
    void setDefualText(const QString& t) { m_defualText = t; layoutAllSubviews(); }
    void setInputFont(const QFont& f) { m_inputFont = f; layoutAllSubviews(); }
    void setEnterTitle(const QString& t) { m_enterTitle = t; layoutAllSubviews(); }
    void setCancelTitle(const QString& t) { m_cancelTitle = t; layoutAllSubviews(); }
    void setEventDelegate(QNCoreInputViewDelegate* d) { m_eventDelegate = d; }

    QNBaseLabel* titleLabel() const { return m_titleLabel; }
    QNBaseTextField* textInput() const { return m_textInput; }
    QPushButton* enterButton() const { return m_enterButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

    void enterButtonDidPress();
    void cancelButtonDidPress();
    void drawRect(QPainter& painter, const QRectF& dirty) override;

private:
    bool m_isInit = false;
    QString m_title, m_defualText, m_enterTitle, m_cancelTitle;
    QFont m_titleFont, m_inputFont;
    QNBaseLabel* m_titleLabel = nullptr;
    QNBaseTextField* m_textInput = nullptr;
    QPushButton* m_enterButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QNCoreInputViewDelegate* m_eventDelegate = nullptr;
};
