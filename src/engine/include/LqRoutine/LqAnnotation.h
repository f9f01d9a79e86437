#pragma once
// Annotation records. Both sides read and write the fields in place, so each
// record is laid out as its vtable pointer, the base fields, then each
// subclass's fields in declaration order at natural alignment; do not reorder.
//
// Ownership: a record the engine reports stays the engine's until its document
// is closed. A record passed to DocAddAnnotation passes to the engine when the
// call answers true (an accepted add has set the record's id); otherwise the
// caller keeps it. DocRemoveAnnotation reads only the id and never takes the
// record.
// Records are deleted through LqAnnoBase*, hence the virtual destructor.
//
// Accessors: a getter and a setter of the same name unless two are named;
// getters of points, rectangles, the point array and the text return the
// record's own object.

#include <cstdint>
#include <string>
#include <vector>

struct tagPOINT {
    int32_t x = 0;
    int32_t y = 0;
};

// Never normalised: a line keeps its start in (left, top), its end in
// (right, bottom).
struct tagRECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

enum LqAnnoType : int32_t {
    LQ_ANNO_NONE = 0,  // a record whose type has not been set
    LQ_ANNO_POINTER = 1,
    LQ_ANNO_FREEPEN = 2,
    LQ_ANNO_CLEANER = 3,
    LQ_ANNO_TEXT = 4,
    LQ_ANNO_CIRCLE = 5,
    LQ_ANNO_RECT = 6,
    LQ_ANNO_LINE = 7,
    LQ_ANNO_LINE_EX = 8,
    LQ_ANNO_POINTER_EX = 9,
    LQ_ANNO_FREEPEN_EX = 16,
};

// Colours: red in bits 0-7, green 8-15, blue 16-23; bits 24-31 are 0 when
// written and ignored when read.

class LqAnnoBase {
public:
    LqAnnoBase() = default;
    virtual ~LqAnnoBase() = default;

    int64_t id() const { return m_id; }
    void id(int64_t value) { m_id = value; }
    LqAnnoType type() const { return m_type; }
    void type(LqAnnoType value) { m_type = value; }
    uint32_t docId() const { return m_docId; }
    void docId(uint32_t value) { m_docId = value; }
    uint32_t pageId() const { return m_pageId; }
    void pageId(uint32_t value) { m_pageId = value; }
    int64_t owner() const { return m_owner; }
    void owner(int64_t value) { m_owner = value; }

private:
    int64_t m_id = 0;
    LqAnnoType m_type = LQ_ANNO_NONE;  // constructors never set it
    uint32_t m_docId = 0;
    uint32_t m_pageId = 0;
    int64_t m_owner = 0;
};

// A freehand stroke, sent whole.
class LqAnnoFreepen : public LqAnnoBase {
public:
    const std::vector<tagPOINT>& points() const { return m_points; }
    void points(const std::vector<tagPOINT>& value) {
        if (&value != &m_points) m_points = value;
    }
    uint32_t color() const { return m_color; }
    void color(uint32_t value) { m_color = value; }
    uint8_t lineSize() const { return m_lineSize; }
    void lineSize(uint8_t value) { m_lineSize = value; }
    int8_t IsHighlight() const { return m_highlight; }
    void SetHighlight(int8_t value) { m_highlight = value; }

private:
    std::vector<tagPOINT> m_points;  // in drawing order
    uint32_t m_color = 0;
    uint8_t m_lineSize = 0;
    int8_t m_highlight = 0;
};

// A freehand stroke sent in steps.
class LqAnnoFreepenEx : public LqAnnoFreepen {
public:
    enum : uint8_t { STEP_WHOLE = 0, STEP_FIRST = 1, STEP_MORE = 2, STEP_LAST = 3 };

    uint8_t StepType() const { return m_stepType; }
    void StepType(uint8_t value) { m_stepType = value; }

private:
    uint8_t m_stepType = STEP_WHOLE;
};

class LqAnnoLine : public LqAnnoBase {
public:
    const tagRECT& rect() const { return m_rect; }
    void rect(const tagRECT& value) { m_rect = value; }
    uint32_t color() const { return m_color; }
    void color(uint32_t value) { m_color = value; }
    uint8_t lineSize() const { return m_lineSize; }
    void lineSize(uint8_t value) { m_lineSize = value; }

private:
    tagRECT m_rect;  // start point (left, top), end point (right, bottom)
    uint32_t m_color = 0;
    uint8_t m_lineSize = 0;
};

class LqAnnoLineEx : public LqAnnoLine {
public:
    uint8_t lineType() const { return m_lineType; }
    void lineType(uint8_t value) { m_lineType = value; }

private:
    uint8_t m_lineType = 0;  // line style, the drawing view's to interpret
};

class LqAnnoPointer : public LqAnnoBase {
public:
    const tagPOINT& point() const { return m_point; }
    void point(const tagPOINT& value) { m_point = value; }

private:
    tagPOINT m_point;
};

class LqAnnoPointerEx : public LqAnnoPointer {
public:
    uint8_t pointerType() const { return m_pointerType; }
    void pointerType(uint8_t value) { m_pointerType = value; }

private:
    uint8_t m_pointerType = 0;  // pointer shape, the drawing view's to interpret
};

class LqAnnoRect : public LqAnnoBase {
public:
    const tagRECT& rect() const { return m_rect; }
    void rect(const tagRECT& value) { m_rect = value; }
    uint32_t color() const { return m_color; }
    void color(uint32_t value) { m_color = value; }
    uint8_t lineSize() const { return m_lineSize; }
    void lineSize(uint8_t value) { m_lineSize = value; }

private:
    tagRECT m_rect;
    uint32_t m_color = 0;
    uint8_t m_lineSize = 0;
};

// Colour and font size come before the rectangle here, unlike the shapes.
class LqAnnoText : public LqAnnoBase {
public:
    uint32_t color() const { return m_color; }
    void color(uint32_t value) { m_color = value; }
    uint8_t fontsize() const { return m_fontsize; }
    void fontsize(uint8_t value) { m_fontsize = value; }
    const tagRECT& rect() const { return m_rect; }
    void rect(const tagRECT& value) { m_rect = value; }
    const std::string& text() const { return m_text; }
    void text(const std::string& value) { m_text = value; }

private:
    uint32_t m_color = 0;
    uint8_t m_fontsize = 0;
    tagRECT m_rect;  // (left, top) is where the text stands
    std::string m_text;  // UTF-8
};

// An ellipse inscribed in the rectangle.
class LqAnnoCircle : public LqAnnoBase {
public:
    const tagRECT& rect() const { return m_rect; }
    void rect(const tagRECT& value) { m_rect = value; }
    uint32_t color() const { return m_color; }
    void color(uint32_t value) { m_color = value; }
    uint8_t lineSize() const { return m_lineSize; }
    void lineSize(uint8_t value) { m_lineSize = value; }

private:
    tagRECT m_rect;
    uint32_t m_color = 0;
    uint8_t m_lineSize = 0;
};

// Removes another annotation.
class LqAnnoCleaner : public LqAnnoBase {
public:
    int64_t removedId() const { return m_removedId; }
    void removedId(int64_t value) { m_removedId = value; }

private:
    int64_t m_removedId = 0;
};
