#pragma once
// The annotation toolbar at the head of the document controls of the
// multi-view title bar, shown while I present a current document: laser
// pointer (tag 1), pen (2), highlighter (3), text (9), line (4), rectangle
// (5), then undo (6), eraser (7) and clear all (8), between three
// separators. A press selects or deselects its tool (at most one tool at a
// time; undo and clear stand beside the selected tool) and announces the
// press by "notification.toolbaritem.anno.touchup.inside" then
// "...inside2", both from one deferred call, with {"itemID", "itemView",
// "toolbarView"}: the button's state then tells selected (1) or put down
// (0). With no document open a press is refused with a warning banner;
// a deselection from code then still announces the tool put down.
// Not flipped; lays itself out once. Main thread.

#include "ui/QNView.h"

#include <QList>

class QNBaseButton;
class QNBaseView;
namespace nk {
struct Notification;
}

class QNDocumentToolbar : public QNView {
    Q_OBJECT

public:
    explicit QNDocumentToolbar(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNDocumentToolbar() override;

    void initAllVariable();
    void installAllSubviews() override;
    // A separator of 1 x 28 points showing "i.doc.toolbar.sep".
    QNBaseView* toolItemSeparator();
    // The sprite sheet of tags 1 to 9; "" for any other tag.
    static QString imageNameWithTag(qint64 tag);
    // Undo (6) and clear (8) act once; every other tag is a tool that stays
    // chosen, one at a time.
    static bool isDrawingTool(qint64 tag) { return tag != 6 && tag != 8; }
    QNBaseButton* toolItemButton(qint64 tag);
    void updateItemButtonList();
    void updateItemButtonTips();
    void layoutAllSubviews() override;
    void toolItemButtonPressed(QNBaseButton* button);
    void cleanOtherSelectStateByNew(QNBaseButton* button);
    QNBaseButton* selectItemByToolBarSelectState() const;
    // The selected tool, undo and clear (commands, never tools) aside; or null.
    QNBaseButton* chosenTool() const;
    // Deselects every selected button through its press path.
    void cleanToolBarSelectItemSelectState();
    // Chooses the tool of `tag` as the person's press does, unless chosen.
    void chooseTool(qint64 tag);
    void installNotification() override;
    void uninstallNotification() override;
    void roomDidSetRoleLecturer(const nk::Notification& notification);
    void roomDidCancelRoleLecturer(const nk::Notification& notification);

    const QList<QWidget*>& toolList() const { return m_toolList; }
    const QList<QNBaseButton*>& itemList() const { return m_itemList; }
    QNBaseView* toolItemSepar0() const { return m_separ0; }
    QNBaseButton* toolItemPoint() const { return m_point; }
    QNBaseButton* toolItemPen() const { return m_pen; }
    QNBaseButton* toolItemLight() const { return m_light; }
    QNBaseButton* toolItemWord() const { return m_word; }
    QNBaseButton* toolItemLine() const { return m_line; }
    QNBaseButton* toolItemRect() const { return m_rect; }
    QNBaseView* toolItemSepar1() const { return m_separ1; }
    QNBaseButton* toolItemUndo() const { return m_undo; }
    QNBaseButton* toolItemEraser() const { return m_eraser; }
    QNBaseButton* toolItemClean() const { return m_clean; }
    QNBaseView* toolItemSepar2() const { return m_separ2; }
    // The button of `tag`, or null.
    QNBaseButton* buttonWithTag(qint64 tag) const;

private:
    // A press from code (a deselection) is announced also when no document
    // is open; a user's press then is not.
    void pressTool(QNBaseButton* button, bool fromCode);
    void postPress(QNBaseButton* button);
    void clearSelectionWhenPresenterLeft(const nk::Notification& notification);

    QList<QWidget*> m_toolList;
    QList<QNBaseButton*> m_itemList;
    QNBaseView* m_separ0 = nullptr;
    QNBaseButton* m_point = nullptr;
    QNBaseButton* m_pen = nullptr;
    QNBaseButton* m_light = nullptr;
    QNBaseButton* m_word = nullptr;
    QNBaseButton* m_line = nullptr;
    QNBaseButton* m_rect = nullptr;
    QNBaseView* m_separ1 = nullptr;
    QNBaseButton* m_undo = nullptr;
    QNBaseButton* m_eraser = nullptr;
    QNBaseButton* m_clean = nullptr;
    QNBaseView* m_separ2 = nullptr;
};
