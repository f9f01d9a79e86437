#pragma once
// The annotation pen options pop-over that stands under the annotation
// toolbar while a drawing tool is chosen: three line widths (tags 101 to
// 103, saved as "1", "3", "6"), a font-size drop-down for the text tool and
// eight colours (tags 1 to 8, saved as the decimal 0x00BBGGRR value). A
// choice is saved at once under the chosen tool's key ("save.doc.anno...")
// and then announced from a deferred call ("penSelectView_...") for the
// annotation drawing view; a tool without such a key only moves the
// selection. Each group is a radio group. A stored value outside the tables
// selects the 1-point item or black and stays as it is. The pointer leaving
// the shown pop-over hands the cursor back ("penSelectView_didMouseExited:").
// The chat panel's style chooser derives from it and puts buttons of its
// own before the text group (show state 2). Not flipped. Main thread.

#include "ui/QNBaseView.h"
#include "docview/DocViewDefaultsKeys.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QNBaseButton;
class QNMenu;
class QNMenuItem;
class QNPopUpButton;
namespace nk {
struct Notification;
}

class QNPenSelectView : public QNBaseView {
    Q_OBJECT

public:
    explicit QNPenSelectView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNPenSelectView() override;

    // ---- lookups ----
    // 101 "1", 102 "3", 103 "6"; "1" for another tag.
    static QString lineSelectByItemTag(qint64 tag);
    // "1" 101, "3" 102, "6" 103; 101 for another text.
    static qint64 lineSelectItemByValue(const QString& value);
    // The colour table's saved text of item `tag`; "0" for another tag.
    static QString colorSelectByItemTag(qint64 tag);
    // The item of a saved colour text; 1 for another text.
    static qint64 colorSelectItemByValue(const QString& value);
    // The width key of tools 2 to 5 and the colour key of tools 2 to 5 and 9;
    // "" for any other tool.
    static QString lineUserDefaultKeyByAnnoTag(qint64 toolTag);
    static QString colorUserDefaultKeyByAnnoTag(qint64 toolTag);
    static QString lineDefaultValueByAnnoTag(qint64 toolTag);
    static const QStringList& fontSizes();
    static QString saveAnnoTextFontSizeKey() { return QString::fromLatin1(nk::docview::kAnnoTextFontSize); }
    // The saved font size; a missing or empty one is replaced by "12".
    static QString saveAnnoTextFontSize();
    QNBaseButton* lineItemWithItemID(qint64 tag) const;
    QNBaseButton* colorItemWithItemID(qint64 tag) const;

    // ---- building ----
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

    // ---- choices ----
    virtual void lineItemButtonPressed(QNBaseButton* button);
    virtual void colorItemButtonPressed(QNBaseButton* button);
    void cleanOtherLineSelectStateByNew(QNBaseButton* button);
    void cleanOtherColorSelectStateByNew(QNBaseButton* button);
    // The drop-down's face: the saved size, not following the menu.
    void testPopupButtonSelector();
    virtual void popUpButtonWillPopUp(const nk::Notification& notification);
    // The sizes, the saved one on.
    QNMenu* menuFontSizeWithUserRole(qint64 role);
    virtual void menuItemCommonSelector(QNMenuItem* item);

    // 0 the width group, 1 the text group with extra spacing, 2 the text
    // group without it.
    qint64 showState() const { return m_showState; }
    void setShowState(qint64 state) { m_showState = state; }
    // The tool whose options are shown; -1 none.
    qint64 selectForTag() const { return m_selectForTag; }
    void setSelectForTag(qint64 tag) { m_selectForTag = tag; }
    // Marks the tool's saved width and colour (tags 2 to 5) or colour (9),
    // writing the defaults where a key is missing.
    void updatePenSelectShowStateWithTag(qint64 tag);

    QNPopUpButton* textPopUp() const { return m_textPopUp; }
    QNMenu* fontSizeMenu() const;
    const QList<QNBaseButton*>& lineBtnList() const { return m_lineBtnList; }
    const QStringList& lineValueList() const { return m_lineValueList; }
    QList<QWidget*>& textBtnList() { return m_textBtnList; }
    const QList<QNBaseButton*>& colorBtnList() const { return m_colorBtnList; }
    const QStringList& colorValueList() const { return m_colorValueList; }
    const QList<QNBaseView*>& separImgList() const { return m_separImgList; }

    // The pointer is over the pop-over while it shows in a window.
    bool hitMouseInView() const { return hitPointerInView(nullptr); }

protected:
    void leaveEvent(QEvent* event) override;
    // Queues `name` with the press payload of `button`.
    void announce(const char* name, QNBaseButton* button);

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
    // The font-size menu of the latest opening.
    QPointer<QObject> m_fontSizeMenu;
};
