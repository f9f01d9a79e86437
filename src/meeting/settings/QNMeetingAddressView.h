#pragma once
// The server address dialog's pane ("服务器设置"): the meeting service's
// host and port, saved by OK only when they form a server address
// ("host:port" passes VLInitHelper::isValidDomain, the same test every
// request to the service makes), and "恢复默认", which writes the built-in
// defaults at once. The fields show the stored values as stored; the
// address holds at most 30 characters, the port at most 10 ASCII digits.
// Unflipped. Main thread.

#include "meeting/shared/QNDialogBaseView.h"

class MyStateButton;
class QNBaseLabel;

class QNMeetingAddressView : public QNDialogBaseView {
    Q_OBJECT
public:
    static constexpr int kMaxAddressLength = 30;
    static constexpr int kMaxPortLength = 10;

    explicit QNMeetingAddressView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNMeetingAddressView() override;

    QString viewTitleString() const override { return QStringLiteral("服务器设置"); }
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void enterButtonDidPressed(QObject* sender) override;
    void cancelButtonDidPressed(QObject* sender) override;
    void textFieldDidChange(QNBaseTextField* field) override;
    void defualtButtonDidPressed(QObject* sender);

    // Every character is an ASCII digit (false for an empty text).
    static bool stringIsNumber(const QString& text);

    MyStateButton* defualtButton() const { return m_defualtButton; }
    QNBaseLabel* myServerLabel() const { return m_myServerLabel; }
    QNBaseTextField* myServerIP() const { return m_myServerIP; }
    QNBaseLabel* myPortLabel() const { return m_myPortLabel; }
    QNBaseTextField* myServerPort() const { return m_myServerPort; }

private:
    void layoutWorkSubviews();

    MyStateButton* m_defualtButton = nullptr;
    QNBaseLabel* m_myServerLabel = nullptr;
    QNBaseTextField* m_myServerIP = nullptr;
    QNBaseLabel* m_myPortLabel = nullptr;
    QNBaseTextField* m_myServerPort = nullptr;
};
