#pragma once
// The annotation pen options pop-over that stands under the annotation
// toolbar while a drawing tool is chosen: three line widths (tags 101 to
// 103), a font-size drop-down for the text tool and eight colours (tags 1 to
// 8). Each choice is saved under the chosen tool's keys ("save.doc.anno...")
// and announced for the drawing view. The chat panel's style chooser derives
// from it and puts buttons of its own before the text group. Not flipped.
// Main thread.
//
// This is the pop-over's first form: its choices, keys and announcements;
// its final look follows.

#include "ui/QNBaseView.h"

#include <QList>
#include <QStringList>

class QNBaseButton;
class QNPopUpButton;
namespace nk {
struct Notification;
}

class QNPenSelectView : public QNBaseView {
    Q_OBJECT

public:
    explicit QNPenSelectView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNPenSelectView() override;

    // The tools with options and their saved settings ("" for any other tag).
    static QString lineSizeKeyForTag(qint64 tag);
    static QString colorKeyForTag(qint64 tag);
    static QString defaultLineSizeForTag(qint64 tag);
    // The 0x00BBGGRR text of colour item `tag` (1 to 8), "" for another.
    static QString colorValueForTag(qint64 tag);
    // "1", "3", "6" for the width items 101 to 103, "" for another.
    static QString lineValueForTag(qint64 tag);
    static const QStringList& fontSizes();

    virtual void initAllVariable();
    void installAllSubviews() override;
    virtual void installLineSubviews();
    virtual void installTextSubviews();
    virtual void installColorSubviews();
    void layoutAllSubviews() override;
    void installNotification() override;
    void uninstallNotification() override;

    // A separator of 1 x 24 points with "i.doc.toolbar.sep".
    QNBaseView* toolItemSeparator();
    QNBaseButton* lineItemButton(qint64 tag);
    QNBaseButton* colorItemButton(qint64 tag);
    virtual void lineItemButtonPressed(QNBaseButton* button);
    virtual void colorItemButtonPressed(QNBaseButton* button);
    virtual void popUpButtonWillPopUp(const nk::Notification& notification);
    // Fills the font-size drop-down.
    void testPopupButtonSelector();

    // 0 the width group, 1 the text group with extra spacing, 2 the text
    // group without it.
    qint64 showState() const { return m_showState; }
    void setShowState(qint64 state) { m_showState = state; }
    // The tool whose options are shown; -1 none.
    qint64 selectForTag() const { return m_selectForTag; }
    void setSelectForTag(qint64 tag) { m_selectForTag = tag; }
    // Loads the tool's saved width (or font size) and colour, writing the
    // defaults where a key is missing, and marks the matching items.
    void updatePenSelectShowStateWithTag(qint64 tag);

    QNPopUpButton* textPopUp() const { return m_textPopUp; }
    const QList<QNBaseButton*>& lineBtnList() const { return m_lineBtnList; }
    const QStringList& lineValueList() const { return m_lineValueList; }
    QList<QWidget*>& textBtnList() { return m_textBtnList; }
    const QList<QNBaseButton*>& colorBtnList() const { return m_colorBtnList; }
    const QStringList& colorValueList() const { return m_colorValueList; }
    const QList<QNBaseView*>& separImgList() const { return m_separImgList; }

protected:
    void postChoice(const char* name, QNBaseButton* button, const QString& value);

    qint64 m_showState = 0;
    qint64 m_selectForTag = 0;
    QNPopUpButton* m_textPopUp = nullptr;
    QList<QNBaseButton*> m_lineBtnList;
    QStringList m_lineValueList;
    QList<QWidget*> m_textBtnList;
    QStringList m_textValueList;
    QList<QNBaseButton*> m_colorBtnList;
    QStringList m_colorValueList;
    QList<QNBaseView*> m_separImgList;
};
