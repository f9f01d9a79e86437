#pragma once
// The message notice dialog's pane ("消息通知"): which events may raise a
// floating notice (public chat, private chat, raised hands, and the hidden
// system switch). The boxes open with the stored switches ("1" checked,
// anything else unchecked); OK writes all four as "1" or "0", Cancel and
// the window's close write nothing. Unflipped. Main thread.

#include "meeting/shared/QNDialogBaseView.h"

#include <array>

class QAbstractButton;
class QNBaseLabel;

class QNMeetingMessageView : public QNDialogBaseView {
    Q_OBJECT
public:
    // The switches in their row order; tag = index + 1.
    struct Switch {
        const char* text;
        const char* key;
    };
    static const std::array<Switch, 4>& switches();

    explicit QNMeetingMessageView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    QString viewTitleString() const override { return QStringLiteral("消息通知"); }
    void installAllSubviews() override;
    void enterButtonDidPressed(QObject* sender) override;
    void cancelButtonDidPressed(QObject* sender) override;
    void resetCurrentMessageButtonDefualtsState();
    void checkMessageButtonClicked(QAbstractButton* sender);

    QNBaseLabel* labelContainer() const { return m_labelContainer; }
    // 0 public, 1 private, 2 hand-up, 3 system.
    QAbstractButton* checkButton(int index) const { return m_checks[size_t(index)]; }
    QNBaseLabel* checkLabel(int index) const { return m_labels[size_t(index)]; }

private:
    QNBaseLabel* m_labelContainer = nullptr;
    std::array<QAbstractButton*, 4> m_checks{};
    std::array<QNBaseLabel*, 4> m_labels{};
};
