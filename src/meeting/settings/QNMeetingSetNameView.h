#pragma once
// The own name dialog's pane ("修改姓名"): one field prefilled with my name
// in the meeting. OK checks the network, a non-empty name (blanks pass) and
// that I am in a meeting, stores the name as the default login name and
// asks the engine to rename me; it closes whether or not the engine then
// renames me (the participants list shows the new name when the engine
// reports it). Unflipped. Main thread.

#include "meeting/shared/QNDialogBaseView.h"

class QNMeetingSetNameView : public QNDialogBaseView {
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 30;

    explicit QNMeetingSetNameView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    QString viewTitleString() const override { return QStringLiteral("修改姓名"); }
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void enterButtonDidPressed(QObject* sender) override;
    void cancelButtonDidPressed(QObject* sender) override;
    void textFieldDidChange(QNBaseTextField* field) override;

    QNBaseTextField* userName() const { return m_userName; }

private:
    QNBaseTextField* m_userName = nullptr;
};
