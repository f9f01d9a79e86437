#pragma once
// The client's annotation records: VLAnnoBase and one subclass per engine
// annotation class. Records are shared (std::shared_ptr); each may carry its
// engine counterpart in annoPtr, which it owns (and deletes on release) while
// deletePtr is set.
//
// Every field accessor is indivisible: a getter never sees a half-written
// point, rectangle or list, and object fields are handed out as values.
// Nothing larger than one field is locked, except appendPoints, which adds a
// step's points to a stroke in one go.
//
// The type is an ordinary field: code that branches on the kind of an
// annotation reads type(), never the class.
//
// annoPtr is kept for the engine requests only: no client code reads the
// engine record it names, which may be one the engine lent for the duration
// of an event.

#include "document/VLColor.h"
#include "util/LockedFields.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <mutex>
#include <optional>

class LqAnnoBase;

class VLAnnoBase {
public:
    // Type numbers, the same as the engine's.
    enum : qint64 {
        kTypeNone = 0,
        kTypePoint = 1,
        kTypeFreePen = 2,
        kTypeCleaner = 3,
        kTypeText = 4,
        kTypeCircle = 5,
        kTypeRect = 6,
        kTypeLine = 7,
        kTypeLineEx = 8,
        kTypePointEx = 9,
        kTypeFreePenEx = 16,
    };

    VLAnnoBase() = default;
    VLAnnoBase(const VLAnnoBase&) = delete;
    VLAnnoBase& operator=(const VLAnnoBase&) = delete;
    // Deletes the engine record when this record owns it.
    virtual ~VLAnnoBase();

    bool addBySelf() const { return get(m_addBySelf); }
    void setAddBySelf(bool value) { set(m_addBySelf, value); }
    bool deletePtr() const { return get(m_deletePtr); }
    void setDeletePtr(bool value) { set(m_deletePtr, value); }
    qint64 type() const { return get(m_type); }
    void setType(qint64 value) { set(m_type, value); }
    qint64 annoID() const { return get(m_annoID); }
    void setAnnoID(qint64 value) { set(m_annoID, value); }
    quint64 pageID() const { return get(m_pageID); }
    void setPageID(quint64 value) { set(m_pageID, value); }
    quint64 docID() const { return get(m_docID); }
    void setDocID(quint64 value) { set(m_docID, value); }
    qint64 ownerID() const { return get(m_ownerID); }
    void setOwnerID(qint64 value) { set(m_ownerID, value); }
    LqAnnoBase* annoPtr() const { return get(m_annoPtr); }
    void setAnnoPtr(LqAnnoBase* value) { set(m_annoPtr, value); }

    // True when my user id is not 0 and equals ownerID.
    bool isOwnerAnnotation() const;

    // A short description for log lines.
    QString description() const;

protected:
    template <class T>
    T get(const T& field) const {
        return m_fields.get(field);
    }
    template <class T>
    void set(T& field, T value) {
        m_fields.set(field, std::move(value));
    }
    nk::LockedFields m_fields;

private:
    bool m_addBySelf = false;
    bool m_deletePtr = false;
    qint64 m_type = 0;
    qint64 m_annoID = 0;
    quint64 m_pageID = 0;
    quint64 m_docID = 0;
    qint64 m_ownerID = 0;
    LqAnnoBase* m_annoPtr = nullptr;
};

// 1: a pointer at a position.
class VLAnnoPoint : public VLAnnoBase {
public:
    QPointF point() const { return get(m_point); }
    void setPoint(QPointF value) { set(m_point, value); }

private:
    QPointF m_point;
};

// 9: a pointer with a pointer shape.
class VLAnnoPointEx : public VLAnnoPoint {
public:
    quint8 pointType() const { return get(m_pointType); }
    void setPointType(quint8 value) { set(m_pointType, value); }

private:
    quint8 m_pointType = 0;
};

// 2: a freehand stroke, sent whole.
class VLAnnoFreePen : public VLAnnoBase {
public:
    quint8 lineSize() const { return get(m_lineSize); }
    void setLineSize(quint8 value) { set(m_lineSize, value); }
    bool isHighlight() const { return get(m_isHighlight); }
    void setIsHighlight(bool value) { set(m_isHighlight, value); }
    // The stroke's points in drawing order.
    QVector<QPointF> points() const { return get(m_points); }
    void setPoints(QVector<QPointF> value) { set(m_points, std::move(value)); }
    void appendPoints(const QVector<QPointF>& more);
    std::optional<VLColor> lineColor() const { return get(m_lineColor); }
    void setLineColor(std::optional<VLColor> value) { set(m_lineColor, value); }

private:
    quint8 m_lineSize = 0;
    bool m_isHighlight = false;
    QVector<QPointF> m_points;
    std::optional<VLColor> m_lineColor;
};

// 16: a freehand stroke sent in steps.
class VLAnnoFreePenEx : public VLAnnoFreePen {
public:
    enum : quint8 { kStepFull = 0, kStepBegin = 1, kStepAdd = 2, kStepEnd = 3 };

    quint8 stepType() const { return get(m_stepType); }
    void setStepType(quint8 value) { set(m_stepType, value); }

private:
    quint8 m_stepType = kStepFull;
};

// 3: the removal of another annotation.
class VLAnnoCleaner : public VLAnnoBase {
public:
    qint64 removedAnnoID() const { return get(m_removedAnnoID); }
    void setRemovedAnnoID(qint64 value) { set(m_removedAnnoID, value); }

private:
    qint64 m_removedAnnoID = 0;
};

// 4: text in a rectangle.
class VLAnnoText : public VLAnnoBase {
public:
    quint8 fontSize() const { return get(m_fontSize); }
    void setFontSize(quint8 value) { set(m_fontSize, value); }
    std::optional<VLColor> textColor() const { return get(m_textColor); }
    void setTextColor(std::optional<VLColor> value) { set(m_textColor, value); }
    // Null when the engine's text was not UTF-8.
    QString text() const { return get(m_text); }
    void setText(QString value) { set(m_text, std::move(value)); }
    QPointF point() const { return get(m_point); }
    void setPoint(QPointF value) { set(m_point, value); }
    QRectF rect() const { return get(m_rect); }
    void setRect(QRectF value) { set(m_rect, value); }

private:
    quint8 m_fontSize = 0;
    std::optional<VLColor> m_textColor;
    QString m_text;
    QPointF m_point;
    QRectF m_rect;
};

// 5 and 6: an ellipse in its bounding rectangle, a rectangle outline.
class VLAnnoShape : public VLAnnoBase {
public:
    quint8 lineSize() const { return get(m_lineSize); }
    void setLineSize(quint8 value) { set(m_lineSize, value); }
    std::optional<VLColor> lineColor() const { return get(m_lineColor); }
    void setLineColor(std::optional<VLColor> value) { set(m_lineColor, value); }
    QRectF rect() const { return get(m_rect); }
    void setRect(QRectF value) { set(m_rect, value); }

private:
    quint8 m_lineSize = 0;
    std::optional<VLColor> m_lineColor;
    QRectF m_rect;
};

class VLAnnoCircle : public VLAnnoShape {};
class VLAnnoRect : public VLAnnoShape {};

// 7: a straight line.
class VLAnnoLine : public VLAnnoBase {
public:
    quint8 lineSize() const { return get(m_lineSize); }
    void setLineSize(quint8 value) { set(m_lineSize, value); }
    std::optional<VLColor> lineColor() const { return get(m_lineColor); }
    void setLineColor(std::optional<VLColor> value) { set(m_lineColor, value); }
    QPointF startPoint() const { return get(m_startPoint); }
    void setStartPoint(QPointF value) { set(m_startPoint, value); }
    QPointF endPoint() const { return get(m_endPoint); }
    void setEndPoint(QPointF value) { set(m_endPoint, value); }

private:
    quint8 m_lineSize = 0;
    std::optional<VLColor> m_lineColor;
    QPointF m_startPoint;
    QPointF m_endPoint;
};

// 8: a straight line with a line style.
class VLAnnoLineEx : public VLAnnoLine {
public:
    quint8 lineType() const { return get(m_lineType); }
    void setLineType(quint8 value) { set(m_lineType, value); }

private:
    quint8 m_lineType = 0;
};
